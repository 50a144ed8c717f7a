// Page controls and their tab sheets. A sheet is placed in a page control
// by making it the sheet's parent; the pages are in the order they were
// placed, and only the active page is visible, filling the area below the
// tabs.
#pragma once

#include <vector>

#include "vcl/std_ctrls.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

class TPageControl;

class TTabSheet : public TWinControl {
  VCL_CLASS(TTabSheet)
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  // Its place among the pages, -1 outside a page control.
  int PageIndex() const;
  void SetParent(TWinControl* parent) override;

 protected:
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
};

class TPageControl : public TWinControl {
  VCL_CLASS(TPageControl)
 public:
  // The tab row above the pages and the frame around them, in pixels.
  static constexpr int TabHeight = 20;
  static constexpr int FrameWidth = 4;

  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int index) const { return FPages.at(static_cast<std::size_t>(index)); }
  // Setting it shows that page and hides the one before; a sheet of
  // another page control is ignored. Only a user's choice raises OnChange.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  // The area of the pages.
  TRect ClientRect() const override;
  void WndProc(TMessage& message) override;
  TNotifyEvent OnChange;

 protected:
  virtual void Change();
  std::unique_ptr<TWindowPeer> CreatePeer() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

NESTORA_VCL_API_END
