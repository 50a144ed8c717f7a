// The drag's side of a control's message handling (drag.cpp).
#pragma once

#include "vcl/controls.h"

// Runs the mouse and Escape messages of a drag's source; true when the
// drag took the message, so the control's own handling does not run.
bool DragMessage(TControl& control, const TMessage& message);
// A control going away ends the drag it is the source of, raising nothing,
// and stops being its target.
void DragControlGone(TControl& control);
