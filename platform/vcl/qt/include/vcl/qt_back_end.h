// The Qt 6 Widgets back end. Linking nestora_vcl_qt registers it as "qt",
// chosen before the headless back end (see vcl/peer.h). It makes the
// QApplication when a program has none.
//
// Tests and hosts that need the widgets themselves (screenshots, simulated
// input) reach them here; this header names Qt classes only by
// declaration, so including it brings no Qt header along.
#pragma once

#include "winapi/types.h"
#include "vcl/qt_api.h"

NESTORA_QT_API_BEGIN

class QTreeView;
class QWidget;
class TCustomTreeView;
class TWinControl;

// The widget of a control's window, creating the window first; nullptr
// when the Qt back end is not the one in use.
QWidget* QtWidgetOf(TWinControl& control);
QTreeView* QtTreeViewOf(TCustomTreeView& view);
// The handle of a host program's own widget, for a control that lives
// inside it (TWinControl::SetParentWindow); the same one for the same
// widget as long as it exists.
HWND QtWindowHandle(QWidget* widget);

NESTORA_QT_API_END
