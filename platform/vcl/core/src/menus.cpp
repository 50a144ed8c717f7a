/*
 * Keeps menus as trees of items and shows them as popup menus. Popup builds a temporary native
 * menu from the tree, waits for a choice, and finds the chosen item again by its command
 * identifier to click it. Items own their subitems, and a popup menu owns a hidden root item that
 * holds its top level.
 */
#include "vcl/menus.h"

#include <algorithm>

#include "vcl/controls.h"
#include "vcl/messages.h"
#include "vcl/peer.h"
#include "vcl/scope_exit.h"

namespace {

// Menu items get identifiers from one counter, as the VCL's do, so an
// identifier names one item across every menu of the process.
UINT NextCommand() {
  // Starts above zero because a tracking result of 0 means that nothing was chosen.
  static UINT next = 0x100;
  return next++;
}

// Searches depth first, each item before its subitems, and returns null when no item has the
// command.
TMenuItem* FindItem(TMenuItem* root, UINT command) {
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (item->Command() == command) return item;
    if (TMenuItem* found = FindItem(item, command)) return found;
  }
  return nullptr;
}

void Fill(HMENU menu, const TMenuItem* root) {
  for (int i = 0; i < root->Count(); ++i) {
    const TMenuItem* item = root->Items(i);
    UINT flags = MF_STRING;
    if (!item->Enabled()) flags |= MF_GRAYED;
    if (item->Checked()) flags |= MF_CHECKED;
    // A caption of "-" makes a separator, whatever else the item holds.
    if (item->Caption() == "-") {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (item->Count() > 0) {
      HMENU sub = CreatePopupMenu();
      Fill(sub, item);
      AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<std::uintptr_t>(sub),
                  item->Caption().c_str());
    } else {
      AppendMenuA(menu, flags, item->Command(), item->Caption().c_str());
    }
  }
}

}  // namespace

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const TRect*) {
  const int command = BackEnd().TrackPopupMenu(hMenu, uFlags, x, y, hWnd);
  // With TPM_RETURNCMD the caller gets the command itself and no message is sent; otherwise the
  // window gets WM_COMMAND and the caller just learns whether something was chosen.
  if (uFlags & TPM_RETURNCMD) return command;
  if (command != 0) SendMessage(hWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return command != 0 ? TRUE : FALSE;
}

const TClassInfo& TMenuItem::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TMenuItem>("TMenuItem", &TComponent::StaticClass(), [](auto& b) {
        b.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
        b.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
        b.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
        b.Property("OnClick", &TMenuItem::OnClick);
      });
  return info;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
  BeginDestroying();
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    // Detached before deletion, so the subitem's destructor finds no parent and doesn't reach back
    // into this list.
    Remove(item);
    delete item;
  }
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Add(TMenuItem* item) {
  // An item has one parent at a time. Adding it again to the same parent moves it to the end.
  if (item->FParent) item->FParent->Remove(item);
  FItems.push_back(item);
  item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
  if (item->FParent == this) item->FParent = nullptr;
}

void TMenuItem::Click() { OnClick(this); }

const TClassInfo& TPopupMenu::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TPopupMenu>("TPopupMenu", &TComponent::StaticClass(), [](auto& b) {
        b.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
        b.Property("OnPopup", &TPopupMenu::OnPopup);
      });
  return info;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() {
  BeginDestroying();
  delete FItems;
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The component the menu popped up for may be destroyed first; forgetting it keeps Popup from
  // using a dangling pointer.
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
  // Raised before the menu is built, so a handler can still add, check or disable items.
  OnPopup(this);
  UINT command = 0;
  {
    HMENU menu = CreatePopupMenu();
    // The native menu is gone before the click handler runs, and also when tracking throws.
    const ScopeExit destroy([menu] { DestroyMenu(menu); });
    Fill(menu, FItems);
    HWND owner = nullptr;
    if (auto* control = dynamic_cast<TWinControl*>(FPopupComponent)) owner = control->Handle();
    command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
  }
  if (command == 0) return;
  // Looked up afresh: an item removed or disabled while the menu was up isn't clicked.
  if (TMenuItem* item = FindItem(FItems, command); item && item->Enabled()) item->Click();
}
