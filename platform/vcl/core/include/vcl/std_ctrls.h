// The standard controls: labels, buttons, check boxes, edits, memos and
// group boxes, with what they share. Each is a windowed control whose
// peer comes from TBackEnd::CreateControlPeer (see vcl/peer.h for what a
// peer is told and what a back end sends back).
#pragma once

#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/string_list.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
VCL_ENUM(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
VCL_ENUM(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

struct TSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TSize&) const = default;
};

// Notifications a back end sends a standard control as WM_COMMAND, in the
// high word of wParam, with the control's window in lParam; the low word
// holds an item or page index where one applies. (A menu's WM_COMMAND has
// no window in lParam.) Typing in an edit comes as WM_SETTEXT.
constexpr WORD BN_CLICKED = 0;          // clicked, by mouse or keyboard
constexpr WORD TCN_SELCHANGE = 0x0551;  // the user chose a page
constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>(static_cast<std::uint16_t>(low)) |
         (static_cast<WPARAM>(static_cast<std::uint16_t>(high)) << 16);
}
constexpr WORD LOWORD(WPARAM w) { return static_cast<WORD>(w & 0xFFFF); }
constexpr WORD HIWORD(WPARAM w) { return static_cast<WORD>((w >> 16) & 0xFFFF); }
// Whether message is the notification code from control's own window.
bool IsNotification(TWinControl& control, const TMessage& message, WORD code);

// The font a control shows: its own, or while ParentFont holds its parent's.
const TFont& ControlFont(const TControl& control);
// Whether its hint is shown: ShowHint, or while ParentShowHint holds the
// parent's answer.
bool ControlShowsHint(const TControl& control);
// The windowed children of parent in tab order (ties in the order they
// were placed).
std::vector<TWinControl*> TabOrderList(const TWinControl& parent);

// A caption in one line. With AutoSize (the default) it takes the size of
// its text in its font, one line high also when empty.
class TLabel : public TWinControl {
  VCL_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return TControl::Caption(); }
  void SetCaption(const std::string& value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

 protected:
  void Loaded() override;
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  // Fits the bounds to the caption while AutoSize holds, keeping the edge
  // the text is aligned to.
  void AdjustBounds();

  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
};

// Buttons and check boxes: a click arrives as BN_CLICKED, not as the
// mouse's button-up, so a back end that sends both clicks once.
class TButtonControl : public TWinControl {
  VCL_CLASS(TButtonControl)
 public:
  explicit TButtonControl(TComponent* AOwner);
  void WndProc(TMessage& message) override;

 protected:
  virtual void Clicked() = 0;
};

// 75 x 25 pixels when made.
class TButton : public TButtonControl {
  VCL_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner);
  // Sets the form's ModalResult to the button's, then raises OnClick, as a
  // click of the user does.
  void Click() override;
  // Not mrNone: a click ends the modal loop of the button's form.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }

 protected:
  void Clicked() override { Click(); }
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  int FModalResult = 0;
};

// Setting Checked to a new value raises OnClick, as a click does, except
// while the check box is being read from a form description.
class TCheckBox : public TButtonControl {
  VCL_CLASS(TCheckBox)
 public:
  using TButtonControl::TButtonControl;

  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  void Toggle() { SetChecked(!FChecked); }

 protected:
  void Clicked() override { Toggle(); }
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  bool FChecked = false;
};

// Editable text; OnChange follows every change of Text, except while the
// control is being read from a form description.
class TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* AOwner);

  const std::string& Text() const { return TControl::Text(); }
  void SetText(const std::string& value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  void WndProc(TMessage& message) override;
  TNotifyEvent OnChange;

 protected:
  // Text changed; the base raises Change unless the edit is being read.
  virtual void TextChanged();
  virtual void Change();

 private:
  bool FReadOnly = false;
};

// One line of text.
class TEdit : public TCustomEdit {
  VCL_CLASS(TEdit)
 public:
  using TCustomEdit::TCustomEdit;

 protected:
  std::unique_ptr<TWindowPeer> CreatePeer() override;
};

// Lines of text; its Text is the lines joined with "\n".
class TMemo : public TCustomEdit {
  VCL_CLASS(TMemo)
 public:
  using TCustomEdit::TCustomEdit;

  const TStringList& Lines() const { return FLines; }
  void SetLines(const TStringList& value);
  // Adds one line at the end.
  void AddLine(const std::string& line);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);

 protected:
  void TextChanged() override;
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  TStringList FLines;
  bool FSettingLines = false;
  TScrollStyle FScrollBars = ssNone;
};

// A frame with a caption; its client area lies below the caption.
// A frame with a caption on its top edge. Its children's bounds count
// from the box's corner, as the window system's group box has them: a
// child placed below the caption's line is inside the frame.
class TGroupBox : public TWinControl {
  VCL_CLASS(TGroupBox)
 public:
  static constexpr int FrameWidth = 2;
  // The caption starts this far from the frame's left edge.
  static constexpr int CaptionIndent = 8;

  explicit TGroupBox(TComponent* AOwner);
  // Below the caption, inside the frame.
  TRect ClientRect() const override;
  // Where the frame runs: its top edge through the middle of the caption.
  TRect FrameRect() const;
  // The caption's line, on the frame's top edge.
  TRect CaptionRect() const;

 protected:
  std::unique_ptr<TWindowPeer> CreatePeer() override;
};

NESTORA_VCL_API_END
