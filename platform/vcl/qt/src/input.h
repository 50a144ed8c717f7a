// Qt's input events as the window messages the controls handle. The
// messages go through the window handle, so a handler that destroys the
// control leaves the rest of the delivery harmless.
#pragma once

#include "winapi/types.h"

class QKeyEvent;
class QMouseEvent;
class QPoint;

// The virtual key of a key event; 0 for a key without one.
WORD VirtualKeyOf(const QKeyEvent& event);

// WM_KEYDOWN (with WM_CHAR for the text it types) or WM_KEYUP.
void DeliverKey(HWND hwnd, const QKeyEvent& event, bool down);
// The button message of a press, release or double click at the client
// point; other buttons are dropped.
void DeliverMouseButton(HWND hwnd, const QMouseEvent& event, const QPoint& client);
void DeliverMouseMove(HWND hwnd, const QMouseEvent& event, const QPoint& client);
