// The headless peers of the standard controls: what each widget would
// show, and the input a person gives them, delivered as the Qt back end
// delivers it (the widget changes first, then tells its control).
#pragma once

#include <string>
#include <vector>

#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/headless_api.h"
#include "vcl/std_ctrls.h"

NESTORA_HEADLESS_API_BEGIN

class THeadlessControlPeer : public TWindowPeer {
 public:
  THeadlessControlPeer(THeadless& backEnd, TWinControl& control, TControlKind kind);
  ~THeadlessControlPeer() override;

  TControlKind Kind() const { return FKind; }
  const TRect& Bounds() const { return FBounds; }
  const std::string& Text() const { return FText; }
  bool Visible() const { return FVisible; }
  bool Enabled() const { return FEnabled; }
  bool Checked() const { return FChecked; }
  bool ReadOnly() const { return FReadOnly; }
  TAlignment Alignment() const { return FAlignment; }
  const std::vector<std::string>& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  int Columns() const { return FColumns; }
  int ActivePage() const { return FActivePage; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  const std::string& FontName() const { return FFontName; }
  int FontHeight() const { return FFontHeight; }
  // The tooltip; empty when none is shown.
  const std::string& Hint() const { return FHint; }

  void SetBounds(const TRect& bounds) override { FBounds = bounds; }
  void SetText(const std::string& text) override { FText = text; }
  void SetVisible(bool visible) override { FVisible = visible; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  void SetCursor(TCursor) override {}
  void SetFocus() override;
  TPoint ClientOrigin() const override;
  void SetChecked(bool checked) override { FChecked = checked; }
  void SetReadOnly(bool readOnly) override { FReadOnly = readOnly; }
  void SetAlignment(TAlignment alignment) override { FAlignment = alignment; }
  void SetItems(const std::vector<std::string>& items) override { FItems = items; }
  void SetItemIndex(int index) override { FItemIndex = index; }
  void SetColumns(int columns) override { FColumns = columns; }
  void SetActivePage(int index) override { FActivePage = index; }
  void SetScrollBars(TScrollStyle scrollBars) override { FScrollBars = scrollBars; }

 private:
  THeadless& FBackEnd;
  TWinControl& FControl;
  TControlKind FKind;
  HWND FHandle;
  TRect FBounds;
  std::string FText;
  bool FVisible;
  bool FEnabled;
  bool FChecked = false;
  bool FReadOnly = false;
  TAlignment FAlignment = taLeftJustify;
  std::vector<std::string> FItems;
  int FItemIndex = -1;
  int FColumns = 1;
  int FActivePage = -1;
  TScrollStyle FScrollBars = ssNone;
  std::string FFontName;
  int FFontHeight;
  std::string FHint;
};

// The peer of a standard control, its window made if needed; nullptr for
// other controls.
THeadlessControlPeer* HeadlessPeerOf(TWinControl& control);

// A click on a button or check box (the check box's widget toggles first).
void ClickControl(TButtonControl& control);
// The user picks item index of a radio group, page index of a page control.
void ChooseItem(TRadioGroup& group, int index);
void ChoosePage(TPageControl& pages, int index);
// The user leaves text in an edit or memo.
void TypeText(TCustomEdit& edit, const std::string& text);
// The user clicks the close box of a form's window.
void CloseBox(TCustomForm& form);

NESTORA_HEADLESS_API_END
