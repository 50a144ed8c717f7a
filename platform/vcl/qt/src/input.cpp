/*
 * Translates Qt input events into window messages and sends them to a window handle. ForwardInput
 * is the entry point: it sorts events by type, answers focus changes itself and passes keys and
 * mouse events to the Deliver functions, which pack modifiers, buttons and positions into the
 * message parameters. Its result says whether the event was of a kind it handles, not whether a
 * message was sent.
 */
#include "input.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "vcl/messages.h"

namespace {

LPARAM KeyData(Qt::KeyboardModifiers modifiers) {
  LPARAM data = 0;
  if (modifiers & Qt::ShiftModifier) data |= KF_SHIFTDOWN;
  if (modifiers & Qt::ControlModifier) data |= KF_CTRLDOWN;
  if (modifiers & Qt::AltModifier) data |= KF_ALTDOWN;
  return data;
}

WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) flags |= MK_ALT;
  return flags;
}

// The low word holds x and the high word y, 16 bits each, so an x of -3 travels as 0xFFFD and must
// be read back as signed.
LPARAM PointData(const QPoint& p) { return MAKELPARAM(p.x(), p.y()); }

// The virtual key of a key event; 0 for a key without one.
WORD VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return static_cast<WORD>(key);  // the same codes
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    // F5 lies 4 past F1 in Qt's codes, which gives VK_F1 + 4, that is VK_F5.
    return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  }
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. It becomes a plain VK_TAB, and the Shift state
    // goes in the message data.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Menu:
      return VK_APPS;
    // Qt's own tree expands and collapses with these keys wherever they
    // are typed, so the main keyboard's ones count as the keypad's.
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    default:
      return 0;
  }
}

void DeliverKey(HWND hwnd, const QKeyEvent& event, bool down) {
  const WORD key = VirtualKeyOf(event);
  const LPARAM data = KeyData(event.modifiers());
  if (!down) {
    if (key) SendMessage(hwnd, WM_KEYUP, key, data);
    return;
  }
  // A key without a virtual code sends no key message, but the text it produces is still delivered
  // below.
  if (key) SendMessage(hwnd, WM_KEYDOWN, key, data);
  // With Ctrl or Alt held the key is a command, not typing, so no characters follow.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
  // The 8-bit text is UTF-8: one character message per byte.
  const QByteArray text = event.text().toUtf8();
  for (char c : text) {
    // Plain char may be signed. Without the cast, 0xC3, the first byte of "é", could be negative
    // and be dropped as a control character below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\r' && byte != '\b' && byte != '\t' && byte != 0x1B) continue;
    SendMessage(hwnd, WM_CHAR, byte, data);
  }
}

void DeliverMouseButton(HWND hwnd, const QMouseEvent& event, const QPoint& client) {
  const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
  const bool press = event.type() == QEvent::MouseButtonPress || doubleClick;
  UINT msg = 0;
  switch (event.button()) {
    case Qt::LeftButton:
      msg = doubleClick ? WM_LBUTTONDBLCLK : (press ? WM_LBUTTONDOWN : WM_LBUTTONUP);
      break;
    case Qt::RightButton:
      msg = doubleClick ? WM_RBUTTONDBLCLK : (press ? WM_RBUTTONDOWN : WM_RBUTTONUP);
      break;
    case Qt::MiddleButton:
      // A middle double click is sent as another press.
      msg = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      // Other buttons send no message, though ForwardInput still returns true for them.
      return;
  }
  SendMessage(hwnd, msg, MouseFlags(event.buttons(), event.modifiers()), PointData(client));
}

void DeliverMouseMove(HWND hwnd, const QMouseEvent& event, const QPoint& client) {
  SendMessage(hwnd, WM_MOUSEMOVE, MouseFlags(event.buttons(), event.modifiers()),
              PointData(client));
}

}  // namespace

bool ForwardInput(HWND hwnd, const QEvent& event, TInput what) {
  switch (event.type()) {
    case QEvent::FocusIn:
      SendMessage(hwnd, WM_SETFOCUS, 0, 0);
      return true;
    case QEvent::FocusOut:
      SendMessage(hwnd, WM_KILLFOCUS, 0, 0);
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      DeliverKey(hwnd, static_cast<const QKeyEvent&>(event), event.type() == QEvent::KeyPress);
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      // False leaves the mouse to the caller when only focus and keys are wanted.
      if (what != TInput::All) return false;
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      const QPoint p = mouse.position().toPoint();
      if (event.type() == QEvent::MouseMove) {
        DeliverMouseMove(hwnd, mouse, p);
      } else {
        DeliverMouseButton(hwnd, mouse, p);
      }
      return true;
    }
    default:
      return false;
  }
}
