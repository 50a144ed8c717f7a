/*
 * Prints the shell's context menu for one item, or runs one of its commands by verb. Both paths
 * get the menu object from MenuOf, which turns the path into an item list, binds the parent folder
 * and asks that folder for the child's menu. Printing fills a popup menu and walks it recursively.
 * Running first installs a TerminalServices object as the window services, so that messages and
 * questions raised by the command reach the standard streams, and uninstalls it before returning.
 */
#include "shell_menu.h"

#include <unistd.h>

#include <iostream>

#include "shellapi/interfaces.h"
#include "shellapi/shell.h"
#include "vcl/sysutils.h"
#include "winapi/com_ptr.h"
#include "winapi/menu.h"
#include "winapi/window_services.h"

namespace {

// The command identifiers the control gives the shell's items.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 198;

class TerminalServices final : public WindowServices {
 public:
  // The owner window the commands are given: questions come here.
  HWND Owner() { return reinterpret_cast<HWND>(this); }

  int TrackPopupMenu(HMENU, UINT, int, int, HWND) override { return 0; }
  int MessageBox(HWND, const std::string& text, const std::string& caption,
                 UINT flags) override {
    // The fallback is the answer for input that is not a terminal, for end of input and for an
    // empty line. Otherwise only the first character counts: "yes" gives IDYES, while "n" or "ok"
    // gives IDNO.
    const int fallback = MessageBoxDefaultButton(flags);
    if ((flags & MB_TYPEMASK) == MB_OK) {
      std::cerr << "nestora-tree: " << caption << ": " << text << '\n';
      return IDOK;
    }
    if (!isatty(STDIN_FILENO)) return fallback;
    std::cerr << caption << ": " << text << (fallback == IDYES ? " [Y/n] " : " [y/N] ");
    std::string answer;
    if (!std::getline(std::cin, answer) || answer.empty()) return fallback;
    return answer[0] == 'y' || answer[0] == 'Y' ? IDYES : IDNO;
  }
  void ShowProperties(HWND, const std::string& title,
                      const std::vector<ItemFact>& facts) override {
    std::cout << title << '\n';
    for (const ItemFact& fact : facts) std::cout << "  " << fact.label << ": " << fact.value << '\n';
  }
  // There is no clipboard here: the text goes to standard output.
  bool SetClipboardText(const std::string& text) override {
    std::cout << text << '\n';
    return true;
  }
  // The verbs run here post nothing.
  bool PostMessage(HWND, UINT, WPARAM, LPARAM) override { return false; }
};

// Holds the shell's allocator, which frees the item list that parsing returns. The pointer stays
// null when SHGetMalloc gives none, so MenuOf tests it before parsing.
struct Malloc {
  Malloc() { SHGetMalloc(allocator.Put()); }
  ComPtr<IMalloc> allocator;
};

// The menu object of the item at path; the reason in *error when none.
ComPtr<IContextMenu> MenuOf(const std::string& path, HWND owner, std::string* error) {
  ComPtr<IContextMenu> menu;
  ComPtr<IShellFolder> desktop;
  Malloc malloc;
  if (SHGetDesktopFolder(desktop.Put()) != S_OK || !malloc.allocator) {
    *error = "the shell cannot be reached";
    return menu;
  }
  std::u16string wide = Utf8ToUtf16(path);
  LPITEMIDLIST absolute = nullptr;
  if (desktop->ParseDisplayName(owner, nullptr, wide.data(), nullptr, &absolute, nullptr) !=
          S_OK ||
      absolute == nullptr) {
    *error = "no item at " + path;
    return menu;
  }
  // The parent's list is the absolute list cut before its last item.
  auto* bytes = reinterpret_cast<BYTE*>(absolute);
  // Each item begins with its size in cb, and a cb of 0 ends the list. With items of 20 and 30
  // bytes, at goes 0, 20, 50 and last stops at 20, the start of the final item.
  std::size_t last = 0;
  for (std::size_t at = 0; reinterpret_cast<SHITEMID*>(bytes + at)->cb != 0;) {
    last = at;
    at += reinterpret_cast<SHITEMID*>(bytes + at)->cb;
  }
  ComPtr<IShellFolder> parent = desktop;
  HRESULT hr = S_OK;
  // An empty list is the desktop itself. It leaves last at 0 just as a one-item list does, so it
  // must be ruled out before offset 0 is taken for a child.
  if (reinterpret_cast<SHITEMID*>(bytes)->cb == 0) {
    *error = "the desktop has no menu";
    malloc.allocator->Free(absolute);
    return menu;
  }
  if (last > 0) {
    // Zeroing the last item's cb makes the same buffer read as the parent's list during the bind.
    // The size must be put back afterwards, because child points at that very item. When last is 0
    // the desktop is already the parent and nothing is cut.
    const USHORT saved = reinterpret_cast<SHITEMID*>(bytes + last)->cb;
    reinterpret_cast<SHITEMID*>(bytes + last)->cb = 0;
    ComPtr<IShellFolder> bound;
    hr = desktop->BindToObject(absolute, nullptr, IID_IShellFolder, bound.PutVoid());
    reinterpret_cast<SHITEMID*>(bytes + last)->cb = saved;
    parent = bound;
  }
  if (hr == S_OK && parent) {
    LPCITEMIDLIST child = reinterpret_cast<LPCITEMIDLIST>(bytes + last);
    hr = parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr, menu.PutVoid());
  }
  malloc.allocator->Free(absolute);
  // A failed bind and a refused menu both end here with menu still null, so they share this
  // message.
  if (!menu) *error = "the item at " + path + " has no menu";
  return menu;
}

void PrintItems(IContextMenu* menu, HMENU hmenu, int depth) {
  for (int i = 0; i < GetMenuItemCount(hmenu); ++i) {
    const UINT state = GetMenuState(hmenu, static_cast<UINT>(i), MF_BYPOSITION);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    if (state & MF_SEPARATOR) {
      std::cout << line << "---\n";
      continue;
    }
    std::string text = GetMenuText(hmenu, i);
    // A doubled ampersand stands for one literal character. The search resumes after the one kept,
    // so "a&&&&b" becomes "a&&b" and not "a&b".
    for (std::size_t at = text.find("&&"); at != std::string::npos; at = text.find("&&", at + 1)) {
      text.erase(at, 1);
    }
    line += text;
    if (!(state & MF_POPUP)) {
      char verb[512] = "";
      // The shell expects an offset from the first identifier given to QueryContextMenu, not the
      // identifier itself: with kFirstCommand at 1, item 5 is asked for as 4. The buffer starts
      // empty, so an item whose verb is not filled in prints "[]".
      menu->GetCommandString(GetMenuItemID(hmenu, i) - kFirstCommand, GCS_VERBA, nullptr, verb,
                             sizeof verb);
      line += std::string("  [") + verb + "]";
    }
    if (state & MF_DEFAULT) line += "  (default)";
    if (state & MF_GRAYED) line += "  (disabled)";
    std::cout << line << '\n';
    if (HMENU sub = GetSubMenu(hmenu, i)) PrintItems(menu, sub, depth + 1);
  }
}

int Failed(const std::string& reason) {
  std::cerr << "nestora-tree: " << reason << '\n';
  return 1;
}

}  // namespace

int PrintShellMenu(const std::string& path) {
  std::string error;
  ComPtr<IContextMenu> menu = MenuOf(path, nullptr, &error);
  if (!menu) return Failed(error);
  HMENU hmenu = CreatePopupMenu();
  menu->QueryContextMenu(hmenu, 0, kFirstCommand, kLastCommand, CMF_NORMAL);
  PrintItems(menu.Get(), hmenu, 0);
  DestroyMenu(hmenu);
  return 0;
}

int InvokeShellVerb(const std::string& path, const std::string& verb) {
  TerminalServices terminal;
  // The services are registered by address and terminal is a local, so every path through this
  // function has to reach the reset at the end.
  SetWindowServices(&terminal);
  std::string error;
  ComPtr<IContextMenu> menu = MenuOf(path, terminal.Owner(), &error);
  int status = 0;
  if (!menu) {
    status = Failed(error);
  } else {
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = terminal.Owner();
    info.lpVerb = verb.c_str();
    info.nShow = SW_SHOW;
    const HRESULT hr = menu->InvokeCommand(&info);
    // Other failures were told through the terminal's message box.
    if (hr == E_INVALIDARG) {
      status = Failed("the item at " + path + " has no command '" + verb + "'");
    } else if (hr == E_ABORT) {
      status = Failed(verb + ": cancelled; nothing was changed");
    } else if (FAILED(hr)) {
      status = 1;
    }
  }
  // Releases the menu while the terminal services are still installed, and only then takes them
  // away.
  menu = nullptr;
  SetWindowServices(nullptr);
  return status;
}
