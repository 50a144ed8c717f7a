// A user's machine in a temporary folder: C: over it, a home with the XDG
// folders, a desktop with one folder and one file, Documents with a file.
#pragma once

#include <string>
#include <vector>

#include "item_lists.h"
#include "shell_fixture.h"
#include "shell_text.h"
#include "shellapi/shell.h"
#include "utf_conversions.h"
#include "winapi/com_ptr.h"

// The constructor fills the machine anew for each test, since GoogleTest makes one fixture object
// per test. The helpers are static and keep no state: they work on the folder they are given or
// fetch the desktop again.
class NamespaceTest : public ShellFixture {
 protected:
  NamespaceTest() {
    WriteUserDirs(
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
        "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n");
    // Desktop is not listed by itself; it comes into being as the parent of Projects, and note.txt
    // below needs it.
    for (const char* dir : {"Desktop/Projects", "Documents", "Templates", ".config/autostart",
                            ".local/share/fonts", ".local/share/applications"}) {
      MakeDir("home/me/" + std::string(dir));
    }
    MakeFile("home/me/Desktop/note.txt");
    MakeFile("home/me/Documents/report.txt");
  }

  static ComPtr<IShellFolder> Desktop() {
    ComPtr<IShellFolder> desktop;
    EXPECT_EQ(SHGetDesktopFolder(desktop.Put()), S_OK);
    return desktop;
  }
  // The list a path parses to on the desktop; null when parsing fails.
  static shellns::OwnedList Parse(const std::string& path, HRESULT* result = nullptr) {
    // ParseDisplayName takes a writable buffer, hence a local copy that is not const.
    std::u16string wide = shellns::WideFromUtf8(path);
    LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);  // must be cleared on failure
    const HRESULT hr =
        Desktop()->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr);
    if (result != nullptr) *result = hr;
    if (FAILED(hr)) {
      EXPECT_EQ(pidl, nullptr) << path;
      return nullptr;
    }
    return shellns::OwnedList(pidl);
  }
  static std::string Name(IShellFolder* folder, LPCITEMIDLIST pidl, SHGDNF flags) {
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(pidl, flags, &name))) return "(failed)";
    // A STRRET may hold just an offset into the item list, so the list is needed to read the name.
    return shellns::TakeStrRet(&name, pidl);
  }
  static std::string Name(LPCITEMIDLIST pidl, SHGDNF flags = SHGDN_NORMAL) {
    return Name(Desktop().Get(), pidl, flags);
  }
  // asked goes in as the bits wanted and comes back as the bits the item has. The default leaves
  // out SFGAO_VALIDATE, which requests a check of the item, not an attribute. A failed call also
  // gives 0.
  static SFGAOF Attributes(IShellFolder* folder, LPCITEMIDLIST pidl,
                           SFGAOF asked = ~SFGAO_VALIDATE) {
    LPCITEMIDLIST items[] = {pidl};
    return SUCCEEDED(folder->GetAttributesOf(1, items, &asked)) ? asked : 0;
  }
  static std::vector<shellns::OwnedList> List(IShellFolder* folder, SHCONTF flags) {
    std::vector<shellns::OwnedList> items;
    ComPtr<IEnumIDList> items_enum;
    EXPECT_EQ(folder->EnumObjects(nullptr, flags, items_enum.Put()), S_OK);
    // The fetched count may be null only because one item is asked for at a time. Each list passes
    // to an OwnedList, which frees it.
    for (LPITEMIDLIST pidl = nullptr; items_enum->Next(1, &pidl, nullptr) == S_OK;) {
      items.emplace_back(pidl);
    }
    return items;
  }
  static std::vector<std::string> ListNames(IShellFolder* folder, SHCONTF flags) {
    std::vector<std::string> names;
    for (const auto& item : List(folder, flags)) names.push_back(Name(folder, item.get(), 0));
    return names;
  }
  // Takes the length from the list, since its bytes may include zeros; two lists can then be
  // compared as strings.
  static std::string Bytes(LPCITEMIDLIST pidl) {
    return {reinterpret_cast<const char*>(pidl), shellns::ListBytes(pidl)};
  }
  static std::string PathOf(LPCITEMIDLIST pidl) {
    // The filler shows whether a failed call cleared the buffer: "(none:)" if it did,
    // "(none:junk)" if it did not.
    char path[MAX_PATH + 1] = "junk";
    return SHGetPathFromIDListA(pidl, path) ? path : "(none:" + std::string(path) + ")";
  }

  // Does not ask for hidden items; a test that wants them must add that flag.
  static constexpr SHCONTF kAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  static constexpr const char* kComputerName = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
};
