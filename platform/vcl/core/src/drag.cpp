// Dragging controls, as the VCL does it: one drag at a time, driven by the
// source's mouse messages (the window system keeps sending them to the
// control the button went down on). The target is the control under the
// pointer in the source's form; a pointer outside that form hands the drag
// to the window system when the source has data for other programs.
#include <cstdlib>
#include <memory>

#include "drag.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/peer.h"

// The drag under way, or pending until the mouse passes its threshold.
class TDragSession {
 public:
  static std::unique_ptr<TDragSession>& Current() {
    static std::unique_ptr<TDragSession> current;
    return current;
  }

  TDragSession(TControl* source, TPoint start, int threshold)
      : Source(source), Start(start), Threshold(threshold) {}

  TControl* Source;
  TPoint Start;  // on the screen
  int Threshold;
  bool Started = false;
  TDragObject* Object = nullptr;
  std::unique_ptr<TDragObject> OwnObject;
  TControl* Target = nullptr;
  TPoint TargetPos;  // in the target's client coordinates
  bool Accepted = false;
  bool HandedOver = false;

  TObject* SourceObject() const { return Object->SourceObject(); }

  void StartDragging() {
    Started = true;
    TDragObject* given = nullptr;
    Source->DoStartDrag(given);
    if (!given) {
      OwnObject = std::make_unique<TDragControlObject>(Source);
      given = OwnObject.get();
    }
    Object = given;
    ShowCursor();
  }

  void ShowCursor() { BackEnd().SetCursor(Object->GetDragCursor(Accepted, TargetPos.X, TargetPos.Y)); }

  // The deepest shown control under the screen point, inside root.
  static TControl* ControlAt(TControl* root, TPoint screen) {
    if (!root->Visible()) return nullptr;
    const TPoint p = root->ScreenToClient(screen);
    if (!TRect{0, 0, root->Width(), root->Height()}.Contains(p)) return nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(root)) {
      for (int i = win->ControlCount() - 1; i >= 0; --i) {
        if (TControl* hit = ControlAt(win->Controls(i), screen)) return hit;
      }
    }
    return root;
  }

  static TControl* TopLevelOf(TControl* control) {
    while (control->Parent()) control = control->Parent();
    return control;
  }

  void LeaveTarget() {
    if (!Target) return;
    TControl* left = Target;
    bool ignored = false;
    left->DragOver(SourceObject(), TargetPos.X, TargetPos.Y, dsDragLeave, ignored);
    Target = nullptr;
    Accepted = false;
  }

  void MoveTo(TPoint screen) {
    if (!Started) {
      if (std::abs(screen.X - Start.X) < Threshold && std::abs(screen.Y - Start.Y) < Threshold) {
        return;
      }
      StartDragging();
    }
    TControl* target = ControlAt(TopLevelOf(Source), screen);
    if (!target) {
      LeaveTarget();
      ShowCursor();
      if (auto* win = dynamic_cast<TWinControl*>(Source); win && !HandedOver) {
        const TDragData data = Source->DragData();
        if (!data.Files.empty()) {
          HandedOver = true;
          // Ending the drag destroys this session: nothing of it is used after.
          if (BackEnd().StartSystemDrag(*win, data)) Source->EndDrag(false);
        }
      }
      return;
    }
    const TDragState state = target == Target ? dsDragMove : dsDragEnter;
    if (target != Target) LeaveTarget();
    Target = target;
    TargetPos = target->ScreenToClient(screen);
    bool accept = false;
    target->DragOver(SourceObject(), TargetPos.X, TargetPos.Y, state, accept);
    Accepted = accept;
    ShowCursor();
  }
};

namespace {

int DragThreshold(int threshold) { return threshold >= 0 ? threshold : BackEnd().DragDistance(); }

// Where the left button last went down, on the screen: where a drag begins.
TPoint& LastPress() {
  static TPoint press;
  return press;
}

}  // namespace

TCursor TDragObject::GetDragCursor(bool accepted, int, int) {
  return accepted ? crDrag : crNoDrop;
}

TCursor TDragControlObject::GetDragCursor(bool accepted, int, int) {
  return accepted ? FControl->DragCursor() : crNoDrop;
}

TObject* TDragControlObject::SourceObject() { return FControl; }

void TControl::BeginDrag(bool immediate, int threshold) {
  auto& current = TDragSession::Current();
  if (current) return;
  current = std::make_unique<TDragSession>(this, LastPress(), DragThreshold(threshold));
  if (immediate) current->StartDragging();
}

bool TControl::Dragging() const {
  const auto& current = TDragSession::Current();
  return current && current->Source == this && current->Started;
}

void TControl::EndDrag(bool drop) {
  auto& current = TDragSession::Current();
  if (!current || current->Source != this) return;
  // Taken out first: the handlers below may start another drag.
  std::unique_ptr<TDragSession> session = std::move(current);
  if (!session->Started) return;
  TControl* target = session->Target;
  const TPoint at = session->TargetPos;
  const bool accepted = session->Accepted;
  session->LeaveTarget();
  BackEnd().SetCursor(Screen->Cursor());
  const bool dropped = drop && target && accepted;
  if (dropped) target->DragDrop(session->SourceObject(), at.X, at.Y);
  if (dropped) {
    DoEndDrag(target, at.X, at.Y);
  } else {
    DoEndDrag(nullptr, 0, 0);
  }
}

void TControl::DoStartDrag(TDragObject*& dragObject) { OnStartDrag(this, dragObject); }

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  accept = false;
  if (!OnDragOver) return;
  accept = true;
  OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) { OnDragDrop(this, source, x, y); }

void TControl::DoEndDrag(TObject* target, int x, int y) { OnEndDrag(this, target, x, y); }

// The mouse messages of a drag's source (WndProc): true when the drag took
// the message.
bool DragMessage(TControl& control, const TMessage& message) {
  const TPoint client{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  if (message.Msg == WM_LBUTTONDOWN) LastPress() = control.ClientToScreen(client);
  auto& current = TDragSession::Current();
  if (!current || current->Source != &control) return false;
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      if (!(message.WParam & MK_LBUTTON)) {
        // The release went elsewhere: the drag ends without a drop.
        const bool started = current->Started;
        control.EndDrag(false);
        return started;
      }
      // A hand-over to the window system may end the session inside.
      current->MoveTo(control.ClientToScreen(client));
      return current && current->Started;
    case WM_LBUTTONUP: {
      const bool started = current->Started;
      if (started) current->MoveTo(control.ClientToScreen(client));
      control.EndDrag(true);
      return started;
    }
    case WM_KEYDOWN:
      if (message.WParam != VK_ESCAPE || !current->Started) return false;
      control.EndDrag(false);
      return true;
    default:
      return false;
  }
}

// A control going away ends the drag it is part of, raising nothing.
void DragControlGone(TControl& control) {
  auto& current = TDragSession::Current();
  if (!current) return;
  if (current->Source == &control) {
    const bool started = current->Started;
    current.reset();
    if (started) BackEnd().SetCursor(Screen->Cursor());
  } else if (current->Target == &control) {
    current->Target = nullptr;
    current->Accepted = false;
  }
}
