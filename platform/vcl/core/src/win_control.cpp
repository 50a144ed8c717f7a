/*
 * Gives controls a window: a handle in a process-wide table, a peer from the back end, and a list
 * of child controls. Windows are made on demand, parents before children, and destroyed children
 * first. SendMessage finds the control by its handle and runs the message through Perform. WndProc
 * lets the key and focus handlers act before passing the message on, and DefaultHandler derives
 * context-menu requests from what reaches it.
 */
#include <algorithm>
#include <unordered_map>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/peer.h"
#include "vcl/scope_exit.h"

namespace {

// Window handles are numbers handed out here, never reused while the
// process runs, so a stale handle finds no control.
struct HandleTable {
  std::unordered_map<HWND, TWinControl*> Controls;
  std::uintptr_t Next = 0x10000;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
HandleTable& Handles() {
  static HandleTable table;
  return table;
}

}  // namespace

TWinControl* FindControl(HWND hwnd) {
  auto& table = Handles().Controls;
  auto it = table.find(hwnd);
  return it == table.end() ? nullptr : it->second;
}

// Takes a number from the same counter but enters no control, so it never equals a control's
// handle and SendMessage answers it with 0.
HWND NewForeignWindowHandle() { return reinterpret_cast<HWND>(Handles().Next++); }

// The window system's entry: as a window procedure, it lets no exception
// out to its caller (the back end's event loop), the application shows it.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = FindControl(hwnd);
  if (!control) return 0;
  // Stays 0 when the handler throws.
  LRESULT result = 0;
  DispatchGuarded([&] { result = control->Perform(msg, wParam, lParam); });
  return result;
}

const TClassInfo& TWinControl::StaticClass() {
  static const TClassInfo info = TClassInfo::Make<
      TWinControl>("TWinControl", &TControl::StaticClass(), [](auto& b) {
    b.Property("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext).Default(0);
    b.Declare("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
    b.Declare("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    // Ctl3D counts as stored only while ParentCtl3D is off.
    b.Declare("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).StoredIf([](const TObject& o) {
      return !static_cast<const TWinControl&>(o).ParentCtl3D();
    });
    b.Declare("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    b.Declare("OnEnter", &TWinControl::OnEnter);
    b.Declare("OnExit", &TWinControl::OnExit);
    b.Declare("OnKeyDown", &TWinControl::OnKeyDown);
    b.Declare("OnKeyPress", &TWinControl::OnKeyPress);
    b.Declare("OnKeyUp", &TWinControl::OnKeyUp);
  });
  return info;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  BeginDestroying();
  // Children go with their parent, as windows do.
  while (!FControls.empty()) {
    // RemoveControl shortens the list, which ends the loop, and clears the child's parent before
    // the child is deleted.
    TControl* child = FControls.back();
    RemoveControl(child);
    delete child;
  }
  if (FHandle) DestroyHandle();
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  control->FParent = this;
  // A new child comes last in the tab order unless it has a place already.
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->FTabOrder < 0) {
    // The count already includes the new control, hence the minus one: the third windowed child
    // gets 2.
    win->FTabOrder = static_cast<int>(std::count_if(
                         FControls.begin(), FControls.end(),
                         [](TControl* c) { return dynamic_cast<TWinControl*>(c) != nullptr; })) -
                     1;
  }
  // If this control has no window yet, the child's is made later, by HandleNeeded of this control.
  if (HandleAllocated()) {
    if (auto* win = dynamic_cast<TWinControl*>(control)) win->HandleNeeded();
  }
  control->RequestAlign();
}

// The child's window goes while it is still in the list; the remaining children are aligned once
// it has left.
void TWinControl::RemoveControl(TControl* control) {
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->HandleAllocated()) {
    win->DestroyHandle();
  }
  FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  control->FParent = nullptr;
  AlignControls();
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  // FCreatingWnd stops the recursion when something in CreateWnd asks for the handle again.
  if (FHandle || FCreatingWnd) return;
  if (Parent()) Parent()->HandleNeeded();
  if (FHandle) return;  // the parent's creation made ours
  {
    FCreatingWnd = true;
    // Resets the flag even when CreateWnd throws, so a later call can try again.
    const ScopeExit created([this] { FCreatingWnd = false; });
    CreateWnd();
  }
  // Child windows follow once this one exists. This loop is also how a parent's creation can make
  // the window of the child that asked for it.
  for (TControl* c : FControls) {
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->HandleNeeded();
  }
}

void TWinControl::CreateWnd() {
  if (FHandle) return;
  HandleTable& table = Handles();
  FHandle = reinterpret_cast<HWND>(table.Next++);
  // Entered before the peer is made, so the handle can already be looked up during CreatePeer. If
  // that throws, the entry and the handle are taken back and the control is again without a
  // window.
  table.Controls[FHandle] = this;
  try {
    FPeer = CreatePeer();
  } catch (...) {
    table.Controls.erase(FHandle);
    FHandle = nullptr;
    throw;
  }
}

std::unique_ptr<TWindowPeer> TWinControl::CreatePeer() { return BackEnd().CreateWindowPeer(*this); }

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Children lose their windows first, each through its own DestroyWnd, but remain in FControls
  // and can get new ones.
  for (TControl* c : FControls) {
    if (auto* win = dynamic_cast<TWinControl*>(c)) win->DestroyHandle();
  }
  DestroyWnd();
}

// The peer goes while the handle is still in the table. The focus flag is cleared directly, so
// this code does not call OnExit.
void TWinControl::DestroyWnd() {
  FPeer.reset();
  Handles().Controls.erase(FHandle);
  FHandle = nullptr;
  FFocused = false;
}

void TWinControl::SetParentWindow(HWND value) {
  if (value == FParentWindow) return;
  // Only a control without a parent loses its window here; the next HandleNeeded makes a new one.
  if (!Parent() && HandleAllocated()) DestroyHandle();
  FParentWindow = value;
}

void TWinControl::SetTabOrder(int value) { FTabOrder = value; }

// Asks the peer for the focus; FFocused changes only when WM_SETFOCUS arrives.
void TWinControl::SetFocus() {
  HandleNeeded();
  FPeer->SetFocus();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base stores the new size. A mere move does not realign the children.
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) AlignControls();
}

TPoint TWinControl::ClientOrigin() const {
  if (FPeer) return FPeer->ClientOrigin();
  return TControl::ClientOrigin();
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_KEYDOWN: {
      // The handler gets the key by reference: 0 ends the message here, and another value is
      // written back so that later handling sees the replacement.
      WORD key = static_cast<WORD>(message.WParam);
      KeyDown(key, KeyDataToShiftState(message.LParam));
      if (key == 0) return;  // the handler took the key
      message.WParam = key;
      break;
    }
    case WM_KEYUP: {
      WORD key = static_cast<WORD>(message.WParam);
      KeyUp(key, KeyDataToShiftState(message.LParam));
      if (key == 0) return;
      message.WParam = key;
      break;
    }
    case WM_CHAR: {
      char key = static_cast<char>(message.WParam);
      KeyPress(key);
      if (key == 0) return;
      // The detour through unsigned char keeps bytes above 0x7F positive: 0xE9 goes back as 233,
      // not as a sign-extended value.
      message.WParam = static_cast<unsigned char>(key);
      break;
    }
    case WM_SETFOCUS:
      // Set before DoEnter, so an OnEnter handler already finds the flag changed.
      FFocused = true;
      DoEnter();
      break;
    case WM_KILLFOCUS:
      FFocused = false;
      DoExit();
      break;
    default:
      break;
  }
  TControl::WndProc(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_RBUTTONUP: {
      // The window system turns a right click into a context-menu request.
      const TPoint p = ClientToScreen({GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
      Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(FHandle), MAKELPARAM(p.X, p.Y));
      break;
    }
    case WM_KEYDOWN: {
      const auto key = static_cast<WORD>(message.WParam);
      const TShiftState shift = KeyDataToShiftState(message.LParam);
      // The shift state must be exactly Shift: F10 with Ctrl and Shift held does not ask for the
      // menu.
      if (key == VK_APPS || (key == VK_F10 && shift == TShiftState{ssShift})) {
        // The position -1, -1 marks a request from the keyboard, which has no mouse point.
        Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(FHandle), MAKELPARAM(-1, -1));
      }
      break;
    }
    default:
      TControl::DefaultHandler(message);
  }
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::KeyPress(char& key) { OnKeyPress(this, key); }
void TWinControl::KeyUp(WORD& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }
