/*
 * Builds a shared folder tree for context-menu tests and turns live menus into plain data that
 * tests can compare. SharedRoot lays out the tree on its first call; the desktop entries in it
 * start a script that appends a line to a log, and Launches polls that log. MenuAt and MenuOfChild
 * both end in GetUIObjectOf on the folder that holds the item. Items fills a menu and flattens it
 * through Walk, Verbs and Find read the flat list, and Invoke runs a command by the verb found
 * there.
 */
#include "menu_fixture.h"

#include "fs/fs_items.h"

namespace {

// Makes missing parent folders first, so callers can write files in any order. The stream is a
// temporary that closes at the end of its statement, so the text is flushed before chmod and
// before anything runs the file.
void Write(const std::string& path, const std::string& text, bool executable = false) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
  if (executable) chmod(path.c_str(), 0755);
}

void WriteApp(const std::string& root, const std::string& id, const std::string& entry) {
  Write(root + "/data/applications/" + id, "[Desktop Entry]\nType=Application\n" + entry);
}

}  // namespace

// The lambda initialises a function-local static, so the tree is built once per process and later
// calls return the same string.
const std::string& MenuTest::SharedRoot() {
  static const std::string root = [] {
    // The process id keeps test programs that run at the same time out of each other's folders.
    std::string dir = std::filesystem::temp_directory_path() /
                      ("nestora-menus-" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by a run that ended early may already bear this
    // name.
    std::filesystem::remove_all(dir);
    const std::string log = dir + "/launches.log";
    const std::string script = dir + "/record.sh";
    // The shift drops the application's name, so $* holds just the arguments, joined by spaces.
    // "editor /a /b" started in /tmp logs "editor|/tmp|/a /b".
    Write(script,
          "#!/bin/sh\n"
          "app=$1; shift\n"
          "echo \"$app|$PWD|$*\" >> '" + log + "'\n",
          true);
    WriteApp(dir, "nestora-test-editor.desktop",
             "Name=Test Editor\nIcon=accessories-text-editor\nMimeType=text/plain;\n"
             "Exec=" + script + " editor %F\n");
    // Shares text/plain with the editor, so a text file has two applications. %U hands over URLs,
    // where the editor's %F hands over local paths.
    WriteApp(dir, "nestora-test-viewer.desktop",
             "Name=Test Viewer\nIcon=image-viewer\nMimeType=text/plain;\n"
             "Exec=" + script + " viewer %U\n");
    WriteApp(dir, "nestora-test-files.desktop",
             "Name=Test Files\nIcon=system-file-manager\nMimeType=inode/directory;\n"
             "Exec=" + script + " files %U\n");
    // Has no MimeType and no field code in Exec, so its log line ends in an empty argument part.
    WriteApp(dir, "nestora-test-terminal.desktop",
             "Name=Test Terminal\nIcon=utilities-terminal\nCategories=System;TerminalEmulator;\n"
             "Exec=" + script + " terminal\n");
    WriteApp(dir, "nestora-test-panel.desktop",
             "Name=Test Panel\nCategories=Settings;\nExec=" + script + " panel\n");
    // What update-desktop-database writes: GIO takes the types of a folder's
    // entries from it.
    Write(dir + "/data/applications/mimeinfo.cache",
          "[MIME Cache]\n"
          "text/plain=nestora-test-editor.desktop;nestora-test-viewer.desktop;\n"
          "inode/directory=nestora-test-files.desktop;\n");
    Write(dir + "/config/mimeapps.list",
          "[Default Applications]\n"
          "text/plain=nestora-test-editor.desktop\n"
          "inode/directory=nestora-test-files.desktop\n");
    // These names, like data and config above, must match the paths the MenuTest constructor puts
    // in the environment.
    std::filesystem::create_directories(dir + "/system");
    std::filesystem::create_directories(dir + "/home");
    // Removes the tree at normal process exit. This object is complete before root is, so it is
    // destroyed after root and needs its own copy of the path. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    static const struct Cleanup {
      std::string dir;
      ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
      }
    } cleanup{dir};
    return dir;
  }();
  return root;
}

// Rereads the whole log every 20 ms for up to 10 seconds; a log that does not exist yet counts as
// no lines. On timeout it returns what there is, so callers must check the size. An expected count
// of 0 returns after the first read.
std::vector<std::string> MenuTest::Launches(std::size_t expected) {
  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    lines.clear();
    std::ifstream in(LaunchLog());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() >= expected) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return lines;
}

// Splits the parsed list into the parent's list and the last identifier, because GetUIObjectOf
// wants items relative to their folder. A path that does not parse gives a null menu and E_FAIL.
ComPtr<IContextMenu> MenuTest::MenuAt(const std::string& path, HRESULT* result) {
  ComPtr<IContextMenu> menu;
  auto pidl = Parse(path);
  if (!pidl) {
    if (result) *result = E_FAIL;
    return menu;
  }
  // Points into pidl's memory, so pidl must live until GetUIObjectOf returns.
  LPCITEMIDLIST last = shellns::LastItem(pidl.get());
  shellns::OwnedList parent_list(shellns::CopyListPrefix(pidl.get(), last));
  ComPtr<IShellFolder> parent = Desktop();
  // An empty parent list means the item lies directly on the desktop, which then serves as the
  // parent without a bind.
  if (!shellns::IsEmptyList(parent_list.get())) {
    ComPtr<IShellFolder> bound;
    EXPECT_EQ(Desktop()->BindToObject(parent_list.get(), nullptr, IID_IShellFolder,
                                      bound.PutVoid()),
              S_OK);
    parent = bound;
  }
  const HRESULT hr = parent->GetUIObjectOf(Owner(), 1, &last, IID_IContextMenu, nullptr,
                                           menu.PutVoid());
  if (result) *result = hr;
  return menu;
}

// The first child with the name wins. If none has it, the menu is null and the result stays
// ERROR_FILE_NOT_FOUND.
ComPtr<IContextMenu> MenuTest::MenuOfChild(IShellFolder* folder, SHCONTF flags,
                                           const std::string& name, HRESULT* result) {
  ComPtr<IContextMenu> menu;
  HRESULT hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  for (const auto& item : List(folder, flags)) {
    if (Name(folder, item.get(), SHGDN_NORMAL) != name) continue;
    LPCITEMIDLIST child = item.get();
    hr = folder->GetUIObjectOf(Owner(), 1, &child, IID_IContextMenu, nullptr, menu.PutVoid());
    break;
  }
  if (result) *result = hr;
  return menu;
}

namespace {

// Goes depth first: a submenu's items come right after the submenu itself, one depth higher.
void Walk(IContextMenu* menu, HMENU hmenu, UINT first, int depth,
          std::vector<MenuTest::Item>* items) {
  for (int i = 0; i < GetMenuItemCount(hmenu); ++i) {
    MenuTest::Item item{GetMenuText(hmenu, i), {}, GetMenuItemID(hmenu, i),
                        GetMenuState(hmenu, static_cast<UINT>(i), MF_BYPOSITION), depth,
                        GetMenuItemIconName(hmenu, i)};
    if (!(item.state & (MF_SEPARATOR | MF_POPUP))) {
      char verb[256] = "";
      // GetCommandString takes an offset from the first identifier, not the identifier: with first
      // 1, item 5 is asked for as 4.
      if (menu->GetCommandString(item.id - first, GCS_VERBA, nullptr, verb, sizeof verb) ==
          S_OK) {
        item.verb = verb;
      }
    }
    items->push_back(item);
    if (HMENU sub = GetSubMenu(hmenu, i)) Walk(menu, sub, first, depth + 1, items);
  }
}

}  // namespace

// The items hold copies of the texts, so they outlive the menu. DestroyMenu frees the submenus
// along with it.
std::vector<MenuTest::Item> MenuTest::Items(IContextMenu* menu, UINT first, UINT last) {
  std::vector<Item> items;
  HMENU hmenu = CreatePopupMenu();
  EXPECT_TRUE(SUCCEEDED(menu->QueryContextMenu(hmenu, 0, first, last, CMF_NORMAL)));
  Walk(menu, hmenu, first, 0, &items);
  DestroyMenu(hmenu);
  return items;
}

// Lists the top level only, without separators. A submenu has no verb, so its text stands in
// parentheses: "Send To" becomes "(Send To)". A command without a verb gives an empty string.
std::vector<std::string> MenuTest::Verbs(IContextMenu* menu) {
  std::vector<std::string> verbs;
  for (const Item& item : Items(menu)) {
    if (item.depth == 0 && !(item.state & MF_SEPARATOR)) {
      verbs.push_back(item.state & MF_POPUP ? "(" + item.text + ")" : item.verb);
    }
  }
  return verbs;
}

// Returns a pointer into the caller's vector, so that vector must outlive it; null when no item
// has the verb.
const MenuTest::Item* MenuTest::Find(const std::vector<Item>& items, const std::string& verb) {
  for (const Item& item : items) {
    if (item.verb == verb) return &item;
  }
  return nullptr;
}

HRESULT MenuTest::Invoke(IContextMenu* menu, const std::string& verb, HWND owner, DWORD mask) {
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  info.hwnd = owner;
  // Borrows the characters of verb, which stay valid only for the length of this call.
  info.lpVerb = verb.c_str();
  info.nShow = SW_SHOW;
  return menu->InvokeCommand(&info);
}
