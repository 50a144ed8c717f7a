// Popup menus: the window system's TrackPopupMenu over the shell's menus
// as data (winapi/menu.h), and the popup menu component of a form.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/events.h"
#include "vcl/vcl_api.h"
#include "winapi/menu.h"
#include "winapi/types.h"

NESTORA_VCL_API_BEGIN

struct TRect;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Shows the menu at the screen point (x, y). With TPM_RETURNCMD it gives the
// chosen command identifier (0 when dismissed); otherwise it sends
// WM_COMMAND with the identifier to the control of hwnd and gives nonzero
// when a command was chosen.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    const TRect* prcRect);

class TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool value) { FChecked = value; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems.at(index); }
  TMenuItem* Parent() const { return FParent; }
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  // The identifier this item has in a menu built from it.
  UINT Command() const { return FCommand; }

  // Raises OnClick.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  bool FEnabled = true;
  bool FChecked = false;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
  UINT FCommand;
};

class TPopupMenu : public TComponent {
  VCL_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The root whose children are the menu's items.
  TMenuItem* Items() const { return FItems; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  // The component the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }

  // Shows the menu at the screen point; the chosen item's OnClick runs
  // before it returns.
  virtual void Popup(int x, int y);
  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
};

NESTORA_VCL_API_END
