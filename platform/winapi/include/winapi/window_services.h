// What the window system does for the layers below the widgets: tracking a
// popup menu, asking a question in a message box, showing an item's facts
// and putting text on the clipboard. The widget back end in use installs
// itself; until one does, nothing can be shown and questions cannot be
// asked, so callers treat that as a refusal.
#pragma once

#include <string>
#include <vector>

#include "winapi/types.h"
#include "winapi/winapi_api.h"

NESTORA_WINAPI_API_BEGIN

// Message box flags and answers, with the window system's values.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The buttons of a message box type, in order, and the default one.
std::vector<int> MessageBoxButtons(UINT flags);
int MessageBoxDefaultButton(UINT flags);

// One line of a Properties dialog: "Size", "4.2 kB (4,200 bytes)".
struct ItemFact {
  std::string label;
  std::string value;
  friend bool operator==(const ItemFact&, const ItemFact&) = default;
};

class WindowServices {
 public:
  // Shows the menu at the screen point and returns the chosen command
  // identifier, 0 when the menu was dismissed. Runs its own event loop.
  virtual int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) = 0;
  // A modal message box; returns the button (IDOK, IDYES, ...).
  virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                         UINT flags) = 0;
  // A modal dialog listing an item's facts under the title.
  virtual void ShowProperties(HWND owner, const std::string& title,
                              const std::vector<ItemFact>& facts) = 0;
  // False when the clipboard cannot be reached.
  virtual bool SetClipboardText(const std::string& text) = 0;
  // Queues the message for the window; it is sent later on the thread that
  // runs the windows, and dropped when the window is gone by then. Any
  // thread may call it. False when nothing can deliver it.
  virtual bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~WindowServices() = default;
};

// The services in use; nullptr before a back end installed itself.
WindowServices* CurrentWindowServices();
// nullptr uninstalls. The caller keeps the object alive while installed.
void SetWindowServices(WindowServices* services);

NESTORA_WINAPI_API_END
