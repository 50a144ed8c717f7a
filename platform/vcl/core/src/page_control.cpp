/*
 * Keeps an ordered list of tab sheets and shows the active one. A sheet joins or leaves through
 * SetParent, which updates the page list before the window moves, and it also leaves when
 * destroyed. SetActivePage swaps visibility and tells the peer the new index, while a tab picked
 * by the user arrives in WndProc, which also raises OnChange. The list and each sheet's
 * FPageControl must agree, as both sides rely on them.
 */
#include <algorithm>

#include "publish_focusable.h"
#include "vcl/com_ctrls.h"
#include "vcl/peer.h"

namespace {

constexpr const char* PageControlProperties[] = {
    "Align",     "Enabled",    "Font",    "ParentFont",  "ParentShowHint", "PopupMenu",
    "ShowHint",  "TabOrder",   "TabStop", "Visible",     "OnEnter",        "OnExit",
    "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",    "OnMouseUp"};

}  // namespace

const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TTabSheet>("TTabSheet", &TWinControl::StaticClass(), [](auto& b) {
        for (const char* name : {"Caption", "Enabled", "Font", "ParentFont", "ParentShowHint",
                                 "PopupMenu", "ShowHint", "OnEnter", "OnExit"}) {
          b.Publish(name);
        }
        // Where a sheet lies is its page control's business.
        for (const char* name : {"Left", "Top", "Width", "Height"}) b.Publish(name).Stored(false);
      });
  return info;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // Shown only as the active page, where it fills the page area.
  SetVisible(false);
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  BeginDestroying();
  // The page control must forget the sheet, and choose another active page if this was it.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) { SetParent(value); }

int TTabSheet::PageIndex() const {
  // A sheet outside a page control has index -1.
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  // Leaves the old page control first, so the sheet is in one page list at a time. A parent of
  // another kind leaves FPageControl null.
  if (TPageControl* old = FPageControl) {
    FPageControl = nullptr;
    old->RemovePage(this);
  }
  // A page before its window: a back end places the window by PageIndex.
  if (auto* pages = dynamic_cast<TPageControl*>(parent)) {
    FPageControl = pages;
    pages->InsertPage(this);
  }
  TWinControl::SetParent(parent);
}

std::unique_ptr<TWindowPeer> TTabSheet::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::TabSheet);
}

const TClassInfo& TPageControl::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TPageControl>("TPageControl", &TWinControl::StaticClass(), [](auto& b) {
        // Sheets are usually made after their page control; a load sequence holds the name back
        // until it can be resolved.
        b.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
        PublishFocusable(b, PageControlProperties);
        b.Declare("OnChange", &TPageControl::OnChange);
        b.Publish("OnChange");
      });
  return info;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  BeginDestroying();
  // The sheets go with the base's children; they must not come back here.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range clears the active page.
  SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A sheet of another page control is ignored; null is accepted and leaves no page active.
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  TTabSheet* old = FActivePage;
  // Stored before the visibility changes, so code they trigger already sees the new page. The new
  // page is shown before the old one is hidden.
  FActivePage = page;
  if (page) page->SetVisible(true);
  if (old) old->SetVisible(false);
  if (TWindowPeer* peer = Peer()) peer->SetActivePage(ActivePageIndex());
}

TRect TPageControl::ClientRect() const {
  const int top = FrameWidth + TabHeight;
  return {FrameWidth, top, std::max(FrameWidth, Width() - FrameWidth),
          std::max(top, Height() - FrameWidth)};
}

void TPageControl::WndProc(TMessage& message) {
  if (IsNotification(*this, message, TCN_SELCHANGE)) {
    const int index = LOWORD(message.WParam);
    // OnChange is raised for a choice in the window, not for SetActivePage called by code. A
    // notice that names the current page does nothing.
    if (index < PageCount() && Pages(index) != FActivePage) {
      SetActivePage(Pages(index));
      Change();
    }
    return;
  }
  TWinControl::WndProc(message);
}

void TPageControl::Change() { OnChange(this); }

void TPageControl::InsertPage(TTabSheet* page) { FPages.push_back(page); }

void TPageControl::RemovePage(TTabSheet* page) {
  const auto at = std::find(FPages.begin(), FPages.end(), page);
  if (at == FPages.end()) return;
  // Taken before the erase, which invalidates the iterator.
  const int index = static_cast<int>(at - FPages.begin());
  FPages.erase(at);
  if (page != FActivePage) {
    // The active page stays, but its index may shift: with page 2 active, removing page 0 makes it
    // 1.
    if (TWindowPeer* peer = Peer()) peer->SetActivePage(ActivePageIndex());
    return;
  }
  // The page that takes the place of the active one comes to the front.
  FActivePage = nullptr;
  if (!FPages.empty() && !Destroying()) {
    // The next page has moved into the freed index; if the last was removed, the new last one is
    // taken. Removing page 2 of three gives min(2, 1), page 1.
    SetActivePage(FPages[static_cast<std::size_t>(std::min(index, PageCount() - 1))]);
  } else if (TWindowPeer* peer = Peer()) {
    peer->SetActivePage(-1);
  }
}

std::unique_ptr<TWindowPeer> TPageControl::CreatePeer() {
  return BackEnd().CreateControlPeer(*this, TControlKind::PageControl);
}
