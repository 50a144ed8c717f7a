// Controls: TControl (bounds, alignment, visibility, mouse input) and
// TWinControl (a window of its own, created on demand, keyboard input and
// message dispatch). A window is created when its handle is first needed
// (Handle, HandleNeeded); the back end's peer then mirrors the control
// (see vcl/peer.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/events.h"
#include "vcl/graphics.h"
#include "vcl/messages.h"
#include "vcl/properties.h"
#include "vcl/set.h"
#include "vcl/vcl_api.h"
#include "winapi/types.h"

NESTORA_VCL_API_BEGIN

class TControl;
class TWinControl;
struct TSize;
class TPopupMenu;
class TWindowPeer;
class TDragObject;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  bool operator==(const TRect&) const = default;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
VCL_ENUM(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
// Controls take bsNone or bsSingle; forms also bsSizeable and bsDialog (a
// fixed dialog frame).
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
VCL_ENUM(TBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog")
enum TDragMode { dmManual, dmAutomatic };
VCL_ENUM(TDragMode, "dmManual", "dmAutomatic")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// The modifier state of a mouse message's wParam or a key message's lParam.
TShiftState MouseFlagsToShiftState(WPARAM flags);
TShiftState KeyDataToShiftState(LPARAM keyData);

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, WORD&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
// What a drag carries for other programs: the dragged items' files as host
// paths (the back end offers them as URIs and as text).
struct TDragData {
  std::vector<std::string> Files;
};

// The object a drag moves; a handler of OnStartDrag may give its own.
class TDragObject : public TObject {
 public:
  // The cursor over a target that accepts the drop, or not.
  virtual TCursor GetDragCursor(bool accepted, int x, int y);
  // What the drag events name as the source.
  virtual TObject* SourceObject() { return this; }
};

// The drag of a control itself: the events name the control as the source.
class TDragControlObject : public TDragObject {
 public:
  explicit TDragControlObject(TControl* control) : FControl(control) {}
  TControl* Control() const { return FControl; }
  TCursor GetDragCursor(bool accepted, int x, int y) override;
  TObject* SourceObject() override;

 private:
  TControl* FControl;
};

using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;

// Every control publishes nine properties: Name and Tag (TComponent),
// Left, Top, Width, Height, Cursor and Hint (TControl) and HelpContext
// (TWinControl). The others (Align, Visible, Font, the events, ...) are
// declared for the derived controls to publish as they choose.
class TControl : public TComponent {
  VCL_CLASS(TControl)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  // Puts the control above its siblings: last among the parent's controls,
  // which is the order their windows are stacked in.
  void BringToFront();

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  // In the parent's client coordinates.
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Where the client area's (0, 0) lies on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  // The caption of forms and buttons, the text of edits.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& value) { SetText(value); }

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(*value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }

  // Dragging (drag.cpp). Starts a drag of this control at once, or once the
  // mouse has moved threshold pixels with the button down (-1: the back
  // end's drag distance). While it lasts, the source's mouse moves find the
  // control under the pointer and ask it through DragOver; the button's
  // release drops on it when it accepted, Escape cancels.
  void BeginDrag(bool immediate, int threshold = -1);
  // A drag of this control is under way (past its threshold).
  bool Dragging() const;
  // Ends the drag of this control: drops on the target when drop is set
  // and the target accepted, then raises OnEndDrag.
  void EndDrag(bool drop);
  // What a drag of this control hands to other programs; nothing here.
  virtual TDragData DragData() { return {}; }

  // Runs the message through WndProc at once; gives its result.
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  // The control's message handling: input messages raise the events and
  // then reach DefaultHandler, the window's own behaviour.
  virtual void WndProc(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

 protected:
  // Dynamic methods behind the events.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Whether a press at this client point starts an automatic drag.
  virtual bool CanAutoDrag(int, int) { return true; }
  // The drag events, as the VCL raises them: OnDragOver with Accept true
  // when a handler is assigned (false without one), OnDragDrop on the
  // target, OnStartDrag and OnEndDrag on the source.
  virtual void DoStartDrag(TDragObject*& dragObject);
  virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoEndDrag(TObject* target, int x, int y);
  // WM_CONTEXTMENU; the default shows PopupMenu, at the control's middle
  // for a request from the keyboard.
  virtual void WMContextMenu(TMessage& message);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The window, when there is one, is told of text, bounds, visibility.
  virtual TWindowPeer* WindowPeer() const { return nullptr; }
  void RequestAlign();
  // The font shown changed: the window, and the children that show this
  // font (ParentFont), are told.
  void FontChanged();

 private:
  friend class TWinControl;
  friend class TDragSession;

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  TCursor FCursor = crDefault;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TPopupMenu* FPopupMenu = nullptr;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
};

class TWinControl : public TControl {
  VCL_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  // Destroys the window and the child controls.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(index); }

  // The window handle, creating the window (and its parents') first.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window (children first); the control stays.
  void DestroyHandle();
  TWindowPeer* Peer() const { return FPeer.get(); }
  // A window of the window system that the control's window lives in when
  // it has no Parent, such as a host program's own widget (see the back
  // end's foreign windows): bounds are in its client coordinates. A window
  // made already is destroyed and made anew inside the new one on demand.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND value);

  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { FCtl3D = value; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool value) { FParentCtl3D = value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }

  void SetFocus();
  bool Focused() const { return FFocused; }

  void SetBounds(int left, int top, int width, int height) override;
  TPoint ClientOrigin() const override;
  // Lays the child controls out by their Align, as the VCL does (see
  // align.cpp); changed, if given, goes first among equals.
  void AlignControls(TControl* changed = nullptr);
  // The smallest client size that keeps the layout whole: every child
  // with Align alNone where it is and as large, every aligned strip as
  // thick, with room for what the strips themselves hold (align.cpp).
  TSize LayoutMinimumSize() const;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  // Lays the children out once loaded (not while loading).
  void Loaded() override;
  // Creates the window: allocates the handle and makes the peer. Override
  // to do more once the window exists (call the base first).
  virtual void CreateWnd();
  // Destroys the peer and gives the handle back.
  virtual void DestroyWnd();
  // The back end's peer for this control; the base makes a plain window.
  virtual std::unique_ptr<TWindowPeer> CreatePeer();
  TWindowPeer* WindowPeer() const override { return FPeer.get(); }

  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void DoEnter();
  virtual void DoExit();

 private:
  friend class TControl;

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> FControls;
  HWND FHandle = nullptr;
  std::unique_ptr<TWindowPeer> FPeer;
  HWND FParentWindow = nullptr;
  bool FCreatingWnd = false;
  int FTabOrder = -1;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  int FHelpContext = 0;
  bool FFocused = false;
  bool FAligning = false;
};

// The control that owns a window handle; nullptr for none.
TWinControl* FindControl(HWND hwnd);

NESTORA_VCL_API_END
