// Qt's input events as the window messages the controls handle, in one
// place for every widget of the back end. The messages go through the
// window handle, so a handler that destroys the control leaves the rest
// of the delivery harmless.
#pragma once

#include <QObject>

#include "winapi/types.h"

class QEvent;

// What of a widget's input its control hears: a standard control hears
// its focus and keys (its clicks come as notifications), a window all.
enum class TInput { FocusAndKeys, All };

// Sends event to the control as window messages when it is input of the
// kinds what names: WM_SETFOCUS / WM_KILLFOCUS, WM_KEYDOWN (with WM_CHAR
// for the text it types) / WM_KEYUP, and the mouse's button and move
// messages at the event's point in the receiving widget. False for any
// other event.
bool ForwardInput(HWND hwnd, const QEvent& event, TInput what = TInput::All);

// ForwardInput as an event filter; the widget still handles the event.
class TInputForwarder : public QObject {
 public:
  TInputForwarder(HWND handle, TInput what, QObject* parent)
      : QObject(parent), FHandle(handle), FWhat(what) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    ForwardInput(FHandle, *event, FWhat);
    return false;
  }

 private:
  HWND FHandle;
  TInput FWhat;
};
