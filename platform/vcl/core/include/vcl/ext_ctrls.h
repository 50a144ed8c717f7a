// Panels and radio groups.
#pragma once

#include <string>

#include "vcl/std_ctrls.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

enum TBevelCut { bvNone, bvLowered, bvRaised };
VCL_ENUM(TBevelCut, "bvNone", "bvLowered", "bvRaised")

// A surface with an optional caption; its bevels and border narrow the
// client area its children are aligned in.
class TPanel : public TWinControl {
  VCL_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);

  TRect ClientRect() const override;

 protected:
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  void BevelsChanged();

  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

// A group of radio buttons, one per line of Items, in Columns columns
// filled top to bottom. Choosing an item, or setting ItemIndex to an
// item other than the chosen one, raises OnClick, except while the group
// is being read from a form description; ItemIndex -1 chooses none.
class TRadioGroup : public TGroupBox {
  VCL_CLASS(TRadioGroup)
 public:
  static constexpr int MaxColumns = 16;

  explicit TRadioGroup(TComponent* AOwner);

  const TStringList& Items() const { return FItems; }
  void SetItems(const TStringList& value);
  // -1 or the index of an item; other values are brought into that range
  // (once the group is loaded, for a value read before its items).
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  // 1 to MaxColumns.
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  // Where item index's button lies in the client coordinates, empty for
  // no such item.
  TRect ItemRect(int index) const;

  void WndProc(TMessage& message) override;

 protected:
  void Loaded() override;
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  TStringList FItems;
  int FItemIndex = -1;
  int FColumns = 1;
};

NESTORA_VCL_API_END
