// The peer interface: how window-backed controls talk to their widgets.
//
// A back end (headless/ for tests and tools, qt/ for the desktop) is a
// shared library that registers a factory for its TBackEnd when it is
// loaded; a program links the back end it wants. The first call of
// BackEnd() chooses one and keeps it for the life of the process: the one
// installed by SetBackEnd, else the one named by NESTORA_VCL_BACKEND
// ("qt", "headless"), else the registered one with the highest priority
// (qt above headless). With none registered it raises an Exception.
//
// The controls keep all state; a peer shows it. A peer is made when the
// control's window is created (TWinControl::CreateWnd) and reads the
// control's state then; afterwards the control tells it of every change.
// Input goes the other way as window messages: the back end calls
// control.Perform(WM_LBUTTONDOWN, ...), Perform(WM_KEYDOWN, ...) and so on
// (see vcl/messages.h for the modifier bits), and the controls react as
// the window system's controls do. A tree peer also mirrors the node model
// through TTreeNodesObserver and answers geometry questions; it changes no
// model state itself except through the view's methods (Expand goes
// through CanExpand, selection through SetSelected, label edits end with
// TCustomTreeView::EditFinished).
//
// The standard controls (vcl/std_ctrls.h, vcl/ext_ctrls.h, vcl/com_ctrls.h)
// get their peers from CreateControlPeer with their kind. Such a peer reads
// everything it shows from its control when it is made (caption or text,
// font through ControlFont, hint through ControlShowsHint, bevels, items,
// checked state, active page), takes its place in the focus order of its
// parent's TabOrderList, and is told of later changes through the
// setters below. What the user does comes back as WM_COMMAND with a
// notification in the high word of wParam and the control's window in
// lParam (vcl/std_ctrls.h):
//   a button or check box clicked (mouse or keyboard)   BN_CLICKED
//   radio group item i chosen                           MAKEWPARAM(i, BN_CLICKED)
//   page i chosen in a page control                     MAKEWPARAM(i, TCN_SELCHANGE)
// and the text of an edit or memo changed by typing comes as WM_SETTEXT
// with the whole new text (const char*) in lParam.
// Mouse messages to these controls raise only the mouse events; the click
// is the notification. A window the user resizes or moves is told to its
// control with SetBounds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/graphics.h"
#include "vcl/std_ctrls.h"
#include "vcl/tree_observer.h"
#include "vcl/vcl_api.h"
#include "winapi/types.h"
#include "winapi/window_services.h"

NESTORA_VCL_API_BEGIN

class TCustomForm;
class TCustomTreeView;
class TTreeNode;
struct TTreeHit;

class TWindowPeer {
 public:
  virtual ~TWindowPeer() = default;
  // In the parent's client coordinates (on the screen for forms).
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The control's Cursor property changed.
  virtual void SetCursor(TCursor cursor) = 0;
  // The font the control shows (ControlFont) changed.
  virtual void SetFont(const TFont&) {}
  // The back end moves the focus, then delivers WM_KILLFOCUS to the control
  // that had it and WM_SETFOCUS to this one.
  virtual void SetFocus() = 0;
  // Where the client area's (0, 0) is on the screen.
  virtual TPoint ClientOrigin() const = 0;
  // Shows the window above its siblings.
  virtual void BringToFront() {}
  // A form's window: the user cannot make it smaller than this.
  virtual void SetMinimumSize(TSize) {}

  // Changes of the standard controls; a plain window ignores them.
  virtual void SetChecked(bool) {}                           // check box
  virtual void SetReadOnly(bool) {}                          // edit, memo
  virtual void SetAlignment(TAlignment) {}                   // label, panel
  virtual void SetItems(const std::vector<std::string>&) {}  // radio group
  virtual void SetItemIndex(int) {}                          // radio group; -1 for none
  virtual void SetColumns(int) {}                            // radio group
  virtual void SetActivePage(int) {}                         // page control; -1 for none
  virtual void SetBorderStyle(TBorderStyle) {}               // form
  virtual void SetScrollBars(TScrollStyle) {}                // memo
};

// What a standard control asks CreateControlPeer for.
enum class TControlKind {
  Label,
  Button,
  CheckBox,
  Edit,
  Memo,
  GroupBox,
  RadioGroup,
  Panel,
  PageControl,
  TabSheet,
};

class TTreeViewPeer : public TWindowPeer, public TTreeNodesObserver {
 public:
  // TVM_SETIMAGELIST: nullptr shows no icons (nodes keep their indexes).
  virtual void SetImageList(HIMAGELIST normal, HIMAGELIST state) = 0;
  // ShowButtons, ShowLines, ShowRoot, Indent, ReadOnly, HideSelection or
  // BorderStyle changed; the peer reads them from the view.
  virtual void OptionsChanged() = 0;
  // Opens the label editor on node (the view has allowed it). The back
  // end later calls view.EditFinished, possibly before this returns.
  virtual void StartEdit(TTreeNode* node) = 0;
  // Closes an open editor without committing (its node is going).
  virtual void CancelEdit() = 0;
  // The node's row, or its label with textOnly, in client coordinates;
  // an empty rectangle for a node that is not shown.
  virtual TRect NodeRect(TTreeNode* node, bool textOnly) const = 0;
  virtual TTreeHit HitTest(int x, int y) const = 0;
  // Scrolls node into view (its parents are expanded already).
  virtual void ScrollIntoView(TTreeNode* node) = 0;
};

// A back end is also the window services of the layers below (menus,
// message boxes, the Properties dialog, the clipboard): the one chosen
// installs itself as them.
class TBackEnd : public WindowServices {
 public:
  virtual ~TBackEnd() = default;
  virtual const char* Name() const = 0;

  // A plain window (forms, panels): a top-level window when the control
  // has no parent, else a child of the parent's window.
  virtual std::unique_ptr<TWindowPeer> CreateWindowPeer(TWinControl& control) = 0;
  virtual std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TCustomTreeView& view) = 0;
  // A standard control's window; the default is a plain window.
  virtual std::unique_ptr<TWindowPeer> CreateControlPeer(TWinControl& control, TControlKind kind);
  // The size of one line of text in font (its height also for no text);
  // the default estimates it from the font's height.
  virtual TSize TextExtent(const TFont& font, const std::string& text) const;
  // The screen's work area, where forms are centred; the default is 1024 x 768.
  virtual TRect ScreenRect() const;
  // Milliseconds on a steady clock, for input that counts pauses (a
  // tree's type-ahead); the default reads the system's.
  virtual std::uint64_t TickCount() const;

  // The screen cursor (Screen->Cursor); also the drag cursor while a drag lasts.
  virtual void SetCursor(TCursor cursor) = 0;
  // How far the mouse moves with the button down before a drag starts.
  virtual int DragDistance() const { return 5; }
  // Hands a drag that left the program's windows to the window system, so
  // that other programs may take its data; returns once it has ended, true
  // when the back end ran it (the default cannot).
  virtual bool StartSystemDrag(TWinControl& source, const TDragData& data);
  // Runs the events that are waiting, then returns.
  virtual void ProcessMessages() = 0;
  // Runs events until quit is asked for.
  virtual void Run() = 0;
  // The modal loop of a shown form: runs events until done answers true
  // (asked after each batch of events). The default spins ProcessMessages.
  virtual void RunModal(TCustomForm& form, const std::function<bool()>& done);
  // Makes Run return (Application->Terminate).
  virtual void Quit() = 0;
  // Runs event from the event loop, after the events waiting now.
  virtual void Post(std::function<void()> event) = 0;
  // Writes a PNG picture of the window of control (a shown form) to file,
  // once what it shows is laid out and painted. False where the back end
  // draws nothing (the default) or the file cannot be written.
  virtual bool SaveScreenshot(TWinControl& control, const std::string& file);
};

// A handle for a window of the back end that no control owns (a host
// program's own widget), to be a control's ParentWindow. Handles are never
// reused, so it never names a control.
HWND NewForeignWindowHandle();

using TBackEndFactory = std::function<std::unique_ptr<TBackEnd>()>;
void RegisterBackEnd(const std::string& name, int priority, TBackEndFactory factory);
// The back end in use, chosen on the first call (see above).
TBackEnd& BackEnd();
// The back end in use if one was chosen already; nullptr otherwise.
TBackEnd* CurrentBackEnd();
// Installs a back end explicitly; only before the first window exists.
void SetBackEnd(std::unique_ptr<TBackEnd> backEnd);

NESTORA_VCL_API_END
