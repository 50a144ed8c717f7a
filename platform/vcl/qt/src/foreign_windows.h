// Widgets of the host program that controls live in (ParentWindow): the
// back end hands out a handle for each and forgets it when the widget goes.
#pragma once

#include "winapi/types.h"

class QWidget;

// The widget of a foreign handle; nullptr for none or one destroyed.
QWidget* ForeignWidgetOf(HWND hwnd);
