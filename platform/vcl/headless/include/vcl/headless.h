// The back end without a display. It keeps what a widget would show,
// lets a test answer what a person would (the command chosen from a popup
// menu, the button pressed in a message box, the text typed into a label
// editor), and delivers simulated input to the controls as the Qt back
// end does: as window messages, so the controls' own handling runs
// (expansion always asks CanExpand first).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vcl/headless_api.h"
#include "vcl/peer.h"
#include "vcl/tree_view.h"

NESTORA_HEADLESS_API_BEGIN

class THeadlessTreePeer;

class THeadless : public TBackEnd {
 public:
  // Geometry of the tree rows, in pixels.
  static constexpr int RowHeight = 18;
  static constexpr int IconWidth = 16;
  static constexpr int IconGap = 2;
  static constexpr int CharWidth = 7;
  static constexpr int LabelPadding = 4;

  struct MenuShown {
    std::vector<std::string> Texts;  // the top-level items, separators as ""
    std::vector<UINT> Commands;      // their identifiers (-1 for submenus)
    int X;
    int Y;
    UINT Flags;
    HWND Owner;
    int Answer;
  };
  struct PropertiesShown {
    std::string Title;
    std::vector<ItemFact> Facts;
    HWND Owner;
  };
  struct MessageBoxShown {
    std::string Text;
    std::string Caption;
    UINT Flags;
    HWND Owner;
    int Answer;
  };

  THeadless();
  ~THeadless() override;

  // Answers, used in order. A menu with no answer waiting is dismissed (0);
  // a message box with none gets its default button.
  void QueueMenuCommand(int command);
  // The command of the top-level item with this text (0 when it has none).
  void QueueMenuItem(const std::string& text);
  void QueueMessageBoxAnswer(int button);
  // The next label editor commits this text at once, or is cancelled. With
  // nothing queued the editor stays open for CommitEdit / CancelEdit.
  void QueueEditText(const std::string& text);
  void QueueEditCancel();
  // The next modal form runs handler once it is shown, as a person would
  // look at it and close it (a click on a button with a ModalResult, the
  // close box: CloseBox in vcl/headless_controls.h). A modal form that is
  // still open when the handler and the posted events are done, or that has
  // no handler waiting, is closed by its close box.
  void QueueModalHandler(std::function<void(TCustomForm&)> handler);
  bool AnswersPending() const;

  const std::vector<MenuShown>& MenusShown() const { return FMenus; }
  const std::vector<MessageBoxShown>& MessageBoxes() const { return FMessageBoxes; }
  const std::vector<PropertiesShown>& PropertiesDialogs() const { return FProperties; }
  // What the clipboard holds; texts set are recorded in order.
  const std::vector<std::string>& ClipboardTexts() const { return FClipboard; }
  // The captions of the modal forms shown, in order.
  const std::vector<std::string>& ModalFormsShown() const { return FModalForms; }
  // Every cursor set through the screen, in order.
  const std::vector<TCursor>& Cursors() const { return FCursors; }
  TCursor ScreenCursor() const { return FCursor; }
  int ProcessMessagesCalls() const { return FProcessCalls; }
  // Forgets answers, records and pending events.
  void Reset();

  // An event the next ProcessMessages (or Run) runs.
  void Post(std::function<void()> event) override;
  HWND FocusedWindow() const { return FFocus; }

  // The open label editor of a view; nullptr when none is open.
  TTreeNode* OpenEditor(const TCustomTreeView& view) const;
  void CommitEdit(TCustomTreeView& view, const std::string& text);
  void CancelEdit(TCustomTreeView& view);
  static THeadlessTreePeer* TreePeerOf(const TCustomTreeView& view);

  // Simulated input on a tree view (its window is created if needed).
  void ClickExpandButton(TCustomTreeView& view, TTreeNode* node);
  void Click(TCustomTreeView& view, TTreeNode* node);
  void DoubleClick(TCustomTreeView& view, TTreeNode* node);
  // Right button down and up on the node's label.
  void RightClick(TCustomTreeView& view, TTreeNode* node);
  void RightClickAt(TCustomTreeView& view, int x, int y);
  // Key down, the character for printable keys, key up.
  void PressKey(TWinControl& control, WORD key, TShiftState shift = {});
  void PressShiftF10(TWinControl& control) { PressKey(control, VK_F10, {ssShift}); }
  void PressMenuKey(TWinControl& control) { PressKey(control, VK_APPS); }
  // The characters of text (UTF-8), one WM_CHAR a byte, without keys.
  void Type(TWinControl& control, const std::string& text);
  // The back end's clock stands still until a test moves it on.
  std::uint64_t TickCount() const override { return FTicks; }
  void AdvanceTicks(std::uint64_t ms) { FTicks += ms; }

  // TBackEnd.
  const char* Name() const override { return "headless"; }
  std::unique_ptr<TWindowPeer> CreateWindowPeer(TWinControl& control) override;
  std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TCustomTreeView& view) override;
  // See vcl/headless_controls.h.
  std::unique_ptr<TWindowPeer> CreateControlPeer(TWinControl& control, TControlKind kind) override;
  int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override;
  int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT flags) override;
  void ShowProperties(HWND owner, const std::string& title,
                      const std::vector<ItemFact>& facts) override;
  bool SetClipboardText(const std::string& text) override;
  // Any thread; ProcessMessages sends what is waiting.
  bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  void SetCursor(TCursor cursor) override;
  void ProcessMessages() override;
  // Runs posted events until Quit, or until none are left.
  void Run() override;
  void RunModal(TCustomForm& form, const std::function<bool()>& done) override;
  void Quit() override { FQuit = true; }

  // For the peers.
  void MoveFocus(HWND to);
  void WindowGone(HWND hwnd);

 private:
  struct MenuAnswer {
    int Command;
    std::string Text;  // used when not empty
  };
  struct EditAnswer {
    std::string Text;
    bool Cancel;
  };
  friend class THeadlessTreePeer;
  std::optional<EditAnswer> TakeEditAnswer();

  std::deque<MenuAnswer> FMenuAnswers;
  std::deque<int> FMessageBoxAnswers;
  std::deque<EditAnswer> FEditAnswers;
  std::deque<std::function<void(TCustomForm&)>> FModalHandlers;
  std::vector<std::string> FModalForms;
  std::vector<MenuShown> FMenus;
  std::vector<MessageBoxShown> FMessageBoxes;
  std::vector<PropertiesShown> FProperties;
  std::vector<std::string> FClipboard;
  std::vector<TCursor> FCursors;
  TCursor FCursor = crDefault;
  std::deque<std::function<void()>> FEvents;
  struct PostedMessage {
    HWND Hwnd;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
  };
  std::mutex FPostedLock;
  std::deque<PostedMessage> FPosted;
  int FProcessCalls = 0;
  bool FQuit = false;
  HWND FFocus = nullptr;
  std::uint64_t FTicks = 0;
};

// The tree's widget: rows of the visible nodes, RowHeight apart, each
// indented by the view's Indent per level (one more with ShowRoot), the
// expand button in the last indent step, the icon (when an image list is
// set) and the label (CharWidth per byte plus LabelPadding).
class THeadlessTreePeer : public TTreeViewPeer {
 public:
  THeadlessTreePeer(THeadless& backEnd, TCustomTreeView& view);
  ~THeadlessTreePeer() override;

  HIMAGELIST ImageList() const { return FImageList; }
  HIMAGELIST StateImageList() const { return FStateImageList; }
  TTreeNode* EditorNode() const { return FEditor; }
  int OptionsChangedCount() const { return FOptionsChanged; }
  // The rows a user would see, top to bottom.
  std::vector<TTreeNode*> VisibleRows() const;
  // Where a click hits the node's button, label.
  TPoint ButtonPoint(TTreeNode* node) const;
  TPoint LabelPoint(TTreeNode* node) const;

  void SetBounds(const TRect& bounds) override { FBounds = bounds; }
  void SetText(const std::string& text) override { FText = text; }
  void SetVisible(bool visible) override { FVisible = visible; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  void SetCursor(TCursor cursor) override { FCursor = cursor; }
  void SetFocus() override;
  TPoint ClientOrigin() const override;

  void SetImageList(HIMAGELIST normal, HIMAGELIST state) override;
  void OptionsChanged() override { ++FOptionsChanged; }
  void StartEdit(TTreeNode* node) override;
  void CancelEdit() override { FEditor = nullptr; }
  TRect NodeRect(TTreeNode* node, bool textOnly) const override;
  TTreeHit HitTest(int x, int y) const override;
  void ScrollIntoView(TTreeNode*) override {}

 private:
  struct Row {
    int Top;
    int ButtonLeft;  // -1 without a button
    int IconLeft;    // -1 without icons
    int LabelLeft;
    int LabelRight;
  };
  Row Layout(TTreeNode* node, int rowIndex) const;
  int RowOf(TTreeNode* node) const;

  THeadless& FBackEnd;
  TCustomTreeView& FView;
  HWND FHandle;
  TRect FBounds;
  std::string FText;
  bool FVisible = true;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  HIMAGELIST FImageList = nullptr;
  HIMAGELIST FStateImageList = nullptr;
  TTreeNode* FEditor = nullptr;
  int FOptionsChanged = 0;
};

// Makes the headless back end the one in use (on first use) and returns
// it with its answers and records reset.
THeadless& InstallHeadless();

NESTORA_HEADLESS_API_END
