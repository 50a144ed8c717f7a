// The shell's context menus on a real folder tree, with real applications
// started through GIO, a real Trash and real lists.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "menu_fixture.h"
#include "menus/menu_subject.h"

namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and not at what it points to, so a dangling link still exists. Errors
// do not throw: a lookup that fails for a reason other than a missing path also counts as
// existing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Returns the bytes unchanged. A file that cannot be opened reads as empty, so comparing with
// non-empty text also proves that the file is there.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puts the same small tree under each test before its body runs: a folder with a folder inside, a
// text file of 5 bytes and a file whose type has no application. Tests name these C:\work\...
// towards the shell and use Host() to look at them on disk.
class ContextMenuTest : public MenuTest {
 protected:
  ContextMenuTest() {
    MakeDir("work/folder/inner");
    MakeFile("work/notes.txt", "notes");
    MakeFile("work/data.nestora-unknown", "bytes");
  }

  // A trashed entry written as the Trash layout has it.
  void TrashEntry(const std::string& name, const std::string& original, bool folder = false) {
    if (folder) {
      MakeDirAt(TrashDir() + "/files/" + name);
    } else {
      WriteFile(TrashDir() + "/files/" + name, "trashed");
    }
    // The info file is tied to its entry by name alone, the entry's name plus .trashinfo. Path is
    // the place undelete moves the entry back to.
    WriteFile(TrashDir() + "/info/" + name + ".trashinfo",
              "[Trash Info]\nPath=" + original + "\nDeletionDate=2026-12-24T10:30:00\n");
  }
};

// The commands each kind of item offers, top level, submenus in brackets.
struct KindCase {
  const char* name;
  // Called when the case runs and not when the table is built, so one case's menu is alive at a
  // time and its failures carry the case's name.
  std::function<ComPtr<IContextMenu>(ContextMenuTest&)> menu;
  std::vector<std::string> verbs;
};

TEST_F(ContextMenuTest, EachKindOfItemOffersItsCommands) {
  // The Trash, the recent files, the favorites and the network mounts are listed from files on
  // disk, so these are written before any menu is asked for.
  TrashEntry("old.txt", Host("work/old.txt"));
  WriteFile(SharedRoot() + "/data/recently-used.xbel",
            "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n"
            "<bookmark href=\"file://" + Host("work/notes.txt") +
                "\" added=\"2026-12-24T10:00:00Z\" modified=\"2026-12-24T10:00:00Z\" "
                "visited=\"2026-12-24T10:00:00Z\"/>\n</xbel>\n");
  // The text after the address is the bookmark's label; the favorite case finds its item by it, as
  // Work.
  WriteFile(SharedRoot() + "/config/gtk-3.0/bookmarks", "file://" + Host("work/folder") + " Work\n");
  // Two mounts: an ext4 root and an nfs4 share on work/folder. Only the second is a network file
  // system, and it is looked up as folder, the last part of its mount point, not as share.
  WriteFile(Root() + "/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 0:35 / " +
                                       Host("work/folder") + " rw - nfs4 nas:/share rw\n");
  // Verbs are compared in full and in order, so a command added, dropped or moved in a menu has to
  // be changed here as well.
  const std::vector<KindCase> cases = {
      {"file", [](auto& t) { return t.MenuAt("C:\\work\\notes.txt"); },
       {"open", "(Open With)", "copylocation", "delete", "deletepermanently", "properties"}},
      {"folder", [](auto& t) { return t.MenuAt("C:\\work\\folder"); },
       {"open", "terminal", "newfolder", "copylocation", "delete", "deletepermanently",
        "properties"}},
      {"drive", [](auto& t) { return t.MenuAt("C:\\"); }, {"open", "properties"}},
      {"Computer",
       [](auto&) {
         ComPtr<IContextMenu> menu;
         auto computer = Locate(CSIDL_DRIVES);
         // Computer lies directly below the desktop, so its absolute list is also the one-item
         // list that the desktop's GetUIObjectOf expects.
         LPCITEMIDLIST item = computer.get();
         Desktop()->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr, menu.PutVoid());
         return menu;
       },
       {"open", "properties"}},
      {"Trash",
       [](auto&) {
         ComPtr<IContextMenu> menu;
         auto trash = Locate(CSIDL_BITBUCKET);
         LPCITEMIDLIST item = trash.get();
         Desktop()->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr, menu.PutVoid());
         return menu;
       },
       {"open", "emptytrash"}},
      {"trashed file",
       [](auto& t) { return t.MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "old.txt"); },
       {"undelete", "deletepermanently", "properties"}},
      {"recent file",
       [](auto& t) { return t.MenuOfChild(Folder(CSIDL_RECENT).Get(), SHCONTF_NONFOLDERS, "notes.txt"); },
       {"open", "(Open With)", "opencontaining", "removerecent"}},
      {"favorite",
       [](auto& t) { return t.MenuOfChild(Folder(CSIDL_FAVORITES).Get(), SHCONTF_FOLDERS, "Work"); },
       {"open", "removebookmark"}},
      {"settings panel",
       [](auto& t) { return t.MenuOfChild(Folder(CSIDL_CONTROLS).Get(), SHCONTF_NONFOLDERS, "Test Panel"); },
       {"open"}},
      {"network mount",
       [](auto& t) { return t.MenuOfChild(Folder(CSIDL_NETHOOD).Get(), SHCONTF_FOLDERS, "folder"); },
       {"open", "properties"}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IContextMenu> menu = c.menu(*this);
    // A missing menu ends the whole test, the cases after it included, while a wrong list of verbs
    // lets them run.
    ASSERT_TRUE(menu) << c.name;
    EXPECT_EQ(Verbs(menu.Get()), c.verbs);
  }
}

TEST_F(ContextMenuTest, ItemsWithoutCommandsHaveNoMenu) {
  HRESULT hr = S_OK;
  // Printers lists nothing without a print server; its folder item has no menu.
  auto printers = Locate(CSIDL_PRINTERS);
  ComPtr<IShellFolder> computer = Folder(CSIDL_DRIVES);
  // GetUIObjectOf takes items relative to the folder it is called on, so only the last item of the
  // absolute list goes to Computer.
  LPCITEMIDLIST item = shellns::LastItem(printers.get());
  ComPtr<IContextMenu> menu;
  hr = computer->GetUIObjectOf(Owner(), 1, &item, IID_IContextMenu, nullptr, menu.PutVoid());
  EXPECT_EQ(hr, E_NOTIMPL);
  EXPECT_FALSE(menu);
  // A file that went away between listing and the request.
  auto gone = Parse("C:\\work\\notes.txt");
  // The item was parsed while the file still existed, so it is well formed and the error must come
  // from the request for the menu.
  fs::remove(Host("work/notes.txt"));
  ComPtr<IShellFolder> work;
  auto work_list = Parse("C:\\work");
  ASSERT_EQ(Desktop()->BindToObject(work_list.get(), nullptr, IID_IShellFolder, work.PutVoid()),
            S_OK);
  LPCITEMIDLIST last = shellns::LastItem(gone.get());
  EXPECT_EQ(work->GetUIObjectOf(Owner(), 1, &last, IID_IContextMenu, nullptr, menu.PutVoid()),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(ContextMenuTest, IdentifiersCountFromTheFirstAndStopAtTheLast) {
  auto menu = MenuAt("C:\\work\\folder");
  ASSERT_TRUE(menu);
  HMENU hmenu = CreatePopupMenu();
  // On success the result is the highest offset used plus one, not a plain S_OK, which is why it
  // is compared with a number.
  const HRESULT used = menu->QueryContextMenu(hmenu, 0, 1, 198, CMF_NORMAL);
  EXPECT_EQ(used, 7);  // seven commands, offsets 0 to 6
  EXPECT_EQ(GetMenuItemID(hmenu, 0), 1u);
  EXPECT_EQ(GetMenuState(hmenu, 1, MF_BYPOSITION) & MF_DEFAULT, 0u);
  EXPECT_NE(GetMenuState(hmenu, 0, MF_BYPOSITION) & MF_DEFAULT, 0u);
  DestroyMenu(hmenu);
  // A range of three keeps the first three commands only, and no
  // separator at the end.
  const auto items = Items(menu.Get(), 10, 12);
  // Identifiers 10, 11 and 12 go to open, terminal and newfolder. The separator takes a position
  // but no identifier, which makes four entries out of three commands.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].verb, "open");
  EXPECT_EQ(items[1].verb, "terminal");
  EXPECT_NE(items[2].state & MF_SEPARATOR, 0u);
  EXPECT_EQ(items[3].verb, "newfolder");
  EXPECT_EQ(items[3].id, 12u);
  // The numeric verb is the offset: id - first.
  char verb[32];
  // Offset 2 is identifier 12 less the first identifier, 10, and so newfolder.
  EXPECT_EQ(menu->GetCommandString(2, GCS_VERBA, nullptr, verb, sizeof verb), S_OK);
  EXPECT_STREQ(verb, "newfolder");
  // MAKEINTRESOURCEA leaves the high word of the pointer zero, which is how a command offset is
  // told from a pointer to a verb string.
  CMINVOKECOMMANDINFO info{sizeof info, CMIC_MASK_FLAG_NO_UI, Owner(), MAKEINTRESOURCEA(2),
                           nullptr, nullptr, SW_SHOW, 0, nullptr};
  EXPECT_EQ(menu->InvokeCommand(&info), S_OK);
  EXPECT_TRUE(fs::is_directory(Host("work/folder/New Folder")));
  info.lpVerb = MAKEINTRESOURCEA(198);
  EXPECT_EQ(menu->InvokeCommand(&info), E_INVALIDARG);  // no command of that number
  // hmenu was destroyed above, so zero here also requires that the listing and the two invocations
  // left no menu behind.
  EXPECT_EQ(MenusAlive(), 0);
}

TEST_F(ContextMenuTest, OpenStartsTheDefaultApplicationOnTheFile) {
  auto menu = MenuAt("C:\\work\\notes.txt");
  ASSERT_TRUE(menu);
  const auto items = Items(menu.Get());
  ASSERT_NE(Find(items, "open"), nullptr);
  EXPECT_EQ(Find(items, "open")->icon, "accessories-text-editor");
  EXPECT_EQ(Invoke(menu.Get(), "open", Owner()), S_OK);
  const auto launches = Launches(1);
  ASSERT_EQ(launches.size(), 1u);
  // A launch record has three parts split by bars: the program, the folder it was started in and
  // its arguments. Comparing the bar too keeps a longer program name that starts with editor from
  // matching.
  EXPECT_EQ(launches[0].substr(0, 7), "editor|");
  EXPECT_NE(launches[0].find("|" + Host("work/notes.txt")), std::string::npos) << launches[0];
}

TEST_F(ContextMenuTest, OpenWithListsTheTypesApplicationsWithTheirIcons) {
  auto menu = MenuAt("C:\\work\\notes.txt");
  ASSERT_TRUE(menu);
  const auto items = Items(menu.Get());
  // The verb is openwith: followed by the application's desktop file name, so the entry is found
  // whatever its label or position. Depth 1 means that it sits inside the submenu, not at the top
  // level.
  const Item* viewer = Find(items, "openwith:nestora-test-viewer.desktop");
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->depth, 1);
  EXPECT_EQ(viewer->text, "Test Viewer");
  EXPECT_EQ(viewer->icon, "image-viewer");
  EXPECT_NE(Find(items, "openwith:nestora-test-editor.desktop"), nullptr);
  EXPECT_EQ(Invoke(menu.Get(), "openwith:nestora-test-viewer.desktop", Owner()), S_OK);
  const auto launches = Launches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].find("viewer|"), std::string::npos);
  EXPECT_NE(launches[0].find("|" + Host("work/notes.txt")), std::string::npos);
}

TEST_F(ContextMenuTest, ATypeWithoutApplicationsShowsOpenDisabledAndRefusesIt) {
  auto menu = MenuAt("C:\\work\\data.nestora-unknown");
  ASSERT_TRUE(menu);
  const auto items = Items(menu.Get());
  ASSERT_NE(Find(items, "open"), nullptr);
  EXPECT_NE(Find(items, "open")->state & MF_GRAYED, 0u);
  // The submenu entry is looked up by its text, as the verbs belong to the commands inside it.
  const auto open_with = std::find_if(items.begin(), items.end(),
                                      [](const Item& i) { return i.text == "Open With"; });
  ASSERT_NE(open_with, items.end());
  EXPECT_NE(open_with->state & MF_GRAYED, 0u);
  // A caller can send the verb without looking at the grey state, so the command has to refuse by
  // itself. The mask asks it to do so without a message box, and no program may have started.
  EXPECT_TRUE(FAILED(Invoke(menu.Get(), "open", Owner(), CMIC_MASK_FLAG_NO_UI)));
  EXPECT_TRUE(headless_->MessageBoxes().empty());
  EXPECT_TRUE(Launches(0).empty());
}

TEST_F(ContextMenuTest, FolderCommandsOpenTheFileManagerAndTheTerminalThere) {
  auto menu = MenuAt("C:\\work\\folder");
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(menu.Get(), "open", Owner()), S_OK);
  EXPECT_EQ(Invoke(menu.Get(), "terminal", Owner()), S_OK);
  auto launches = Launches(2);
  ASSERT_EQ(launches.size(), 2u);
  // The two programs run on their own and may report in either order; sorting puts files before
  // terminal.
  std::sort(launches.begin(), launches.end());
  // GIO hands local files to %U as paths.
  EXPECT_EQ(launches[0], "files|" + fs::current_path().string() + "|" + Host("work/folder"));
  // The terminal is given the folder as the place it starts in and no argument, so the last part
  // is empty.
  EXPECT_EQ(launches[1], "terminal|" + Host("work/folder") + "|");
}

TEST_F(ContextMenuTest, NewFolderTakesTheNextFreeNameAndNeverReplaces) {
  MakeDir("work/folder/New Folder");
  // A plain file holds the second name, so the search must count entries of any kind as taken.
  // With New Folder and New Folder 2 in use, the two calls below make 3 and 4.
  MakeFile("work/folder/New Folder 2", "keep me");
  auto menu = MenuAt("C:\\work\\folder");
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(menu.Get(), "newfolder", Owner()), S_OK);
  // The same menu runs the command again, so the free name has to be sought at each call and not
  // once when the menu is made.
  EXPECT_EQ(Invoke(menu.Get(), "newfolder", Owner()), S_OK);
  EXPECT_TRUE(fs::is_directory(Host("work/folder/New Folder 3")));
  EXPECT_TRUE(fs::is_directory(Host("work/folder/New Folder 4")));
  EXPECT_EQ(Read(Host("work/folder/New Folder 2")), "keep me");
}

TEST_F(ContextMenuTest, CopyLocationPutsTheHostPathOnTheClipboard) {
  auto menu = MenuAt("C:\\work\\notes.txt");
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(menu.Get(), "copylocation", Owner()), S_OK);
  EXPECT_EQ(headless_->ClipboardTexts(), std::vector<std::string>{Host("work/notes.txt")});
}

TEST_F(ContextMenuTest, PropertiesShowTheItemsFactsInTheOwnersDialog) {
  auto menu = MenuAt("C:\\work\\notes.txt");
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(menu.Get(), "properties", Owner()), S_OK);
  ASSERT_EQ(headless_->PropertiesDialogs().size(), 1u);
  const auto& shown = headless_->PropertiesDialogs()[0];
  EXPECT_EQ(shown.Owner, Owner());
  EXPECT_EQ(shown.Title, "notes.txt Properties");
  // Keyed by label, the checks do not depend on the order of the facts. A label that is absent
  // reads as an empty string, so the checks for a non-empty value also catch a missing fact.
  std::map<std::string, std::string> facts;
  for (const auto& fact : shown.Facts) facts[fact.label] = fact.value;
  EXPECT_EQ(facts["Name"], "notes.txt");
  EXPECT_EQ(facts["Location"], Host("work"));
  EXPECT_EQ(facts["Size"], "5 bytes (5 bytes)");
  EXPECT_EQ(facts["Kind"], "plain text document");
  EXPECT_FALSE(facts["Permissions"].empty());

  auto drive = MenuAt("C:\\");
  ASSERT_TRUE(drive);
  EXPECT_EQ(Invoke(drive.Get(), "properties", Owner()), S_OK);
  // Dialogs add up within a test, so the drive's is the second.
  ASSERT_EQ(headless_->PropertiesDialogs().size(), 2u);
  // Without this, a fact of the text file could pass for one of the drive.
  facts.clear();
  for (const auto& fact : headless_->PropertiesDialogs()[1].Facts) facts[fact.label] = fact.value;
  EXPECT_FALSE(facts["File system"].empty());
  EXPECT_FALSE(facts["Free"].empty());
  // No owner window: nowhere to show them.
  EXPECT_TRUE(FAILED(Invoke(menu.Get(), "properties", nullptr)));
}

// Destroying commands ask the owner window first, whatever the mask, with
// the answer that keeps the data as the default.
struct DestroyCase {
  const char* name;
  HWND owner;  // nullptr or the form (replaced below)
  DWORD mask;
  // Queued in this order before the command runs. With none queued, a message box returns its
  // default answer.
  std::vector<int> answers;
  HRESULT expected;
  bool deleted;
};

TEST_F(ContextMenuTest, DeletePermanentlyAsksFirstAndKeepsTheDataByDefault) {
  // The one case that deletes stands last: notes.txt is made once, by the constructor, and each
  // case needs it for its menu.
  const std::vector<DestroyCase> cases = {
      {"no owner window", nullptr, 0, {}, E_ABORT, false},
      {"no owner window, no UI", nullptr, CMIC_MASK_FLAG_NO_UI, {IDYES}, E_ABORT, false},
      {"no answer given: the default", reinterpret_cast<HWND>(1), 0, {}, E_ABORT, false},
      {"answered No", reinterpret_cast<HWND>(1), 0, {IDNO}, E_ABORT, false},
      {"answered Yes with no UI", reinterpret_cast<HWND>(1), CMIC_MASK_FLAG_NO_UI, {IDYES}, S_OK,
       true},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers must not carry over: the second case queues IDYES but shows no box to take it, and
    // left in place it would answer the third case and delete the file.
    headless_->Reset();
    for (int answer : c.answers) headless_->QueueMessageBoxAnswer(answer);
    auto menu = MenuAt("C:\\work\\notes.txt");
    ASSERT_TRUE(menu);
    // The 1 in the table only marks a case with an owner; the real window takes its place here and
    // the value itself is not passed on.
    HWND owner = c.owner != nullptr ? Owner() : nullptr;
    EXPECT_EQ(Invoke(menu.Get(), "deletepermanently", owner, c.mask), c.expected);
    EXPECT_EQ(Exists(Host("work/notes.txt")), !c.deleted);
    if (owner != nullptr) {
      ASSERT_EQ(headless_->MessageBoxes().size(), 1u);
      EXPECT_EQ(headless_->MessageBoxes()[0].Owner, owner);
      // MB_DEFMASK picks out the bits that choose the default button, and the second button of a
      // Yes/No box is No.
      EXPECT_EQ(headless_->MessageBoxes()[0].Flags & MB_DEFMASK, MB_DEFBUTTON2);
      EXPECT_NE(headless_->MessageBoxes()[0].Text.find("notes.txt"), std::string::npos);
    } else {
      // Without an owner there is nobody to ask, so the command is refused with no box, even when
      // an answer of Yes is waiting.
      EXPECT_TRUE(headless_->MessageBoxes().empty());
    }
  }
}

TEST_F(ContextMenuTest, DeletingAFolderRemovesItsTreeButNeverFollowsALinkOut) {
  MakeFile("outside/precious.txt", "keep");
  MakeFile("work/folder/inner/a.txt");
  // The link lies inside the tree, so the deletion meets it on its way down. It has to remove the
  // link itself; entering it would delete precious.txt.
  fs::create_directory_symlink(Host("outside"), Host("work/folder/inner/link"));
  auto menu = MenuAt("C:\\work\\folder");
  ASSERT_TRUE(menu);
  headless_->QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(Invoke(menu.Get(), "deletepermanently", Owner()), S_OK);
  EXPECT_FALSE(Exists(Host("work/folder")));
  EXPECT_EQ(Read(Host("outside/precious.txt")), "keep");
}

TEST_F(ContextMenuTest, MoveToTrashAndRestoreBringTheFileBack) {
  auto menu = MenuAt("C:\\work\\notes.txt");
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(menu.Get(), "delete", nullptr), S_OK);  // no question: it can be restored
  EXPECT_FALSE(Exists(Host("work/notes.txt")));
  EXPECT_EQ(Read(TrashDir() + "/files/notes.txt"), "notes");

  // The entry gets a new menu from the Trash folder, as the first menu was made for the file at
  // its old place.
  auto entry = MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "notes.txt");
  ASSERT_TRUE(entry);
  EXPECT_EQ(Invoke(entry.Get(), "undelete", nullptr), S_OK);
  EXPECT_EQ(Read(Host("work/notes.txt")), "notes");
  EXPECT_FALSE(Exists(TrashDir() + "/files/notes.txt"));
  // Both halves have to go: an info file left behind would describe an entry that is no longer in
  // the Trash.
  EXPECT_FALSE(Exists(TrashDir() + "/info/notes.txt.trashinfo"));
}

TEST_F(ContextMenuTest, RestoreRefusesWhenTheOriginalPlaceIsTaken) {
  // The constructor has already made work/notes.txt, so the original place is taken before this
  // menu is made.
  TrashEntry("notes.txt", Host("work/notes.txt"));
  auto entry = MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "notes.txt");
  ASSERT_TRUE(entry);
  const auto items = Items(entry.Get());
  const Item* restore = Find(items, "undelete");
  ASSERT_NE(restore, nullptr);
  EXPECT_NE(restore->state & MF_GRAYED, 0u);
  EXPECT_TRUE(FAILED(Invoke(entry.Get(), "undelete", Owner())));
  // Without CMIC_MASK_FLAG_NO_UI the owner is told why.
  ASSERT_EQ(headless_->MessageBoxes().size(), 1u);
  EXPECT_NE(headless_->MessageBoxes()[0].Text.find("taken"), std::string::npos);
  EXPECT_EQ(Read(Host("work/notes.txt")), "notes");
  EXPECT_EQ(Read(TrashDir() + "/files/notes.txt"), "trashed");

  // Taken after the menu was made: the move itself refuses to replace.
  TrashEntry("gone.txt", Host("work/gone.txt"));
  auto late = MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "gone.txt");
  ASSERT_TRUE(late);
  MakeFile("work/gone.txt", "new");
  EXPECT_EQ(Invoke(late.Get(), "undelete", Owner(), CMIC_MASK_FLAG_NO_UI),
            HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
  // A refused restore changes neither side: the new file keeps its text and the entry stays in the
  // Trash.
  EXPECT_EQ(Read(Host("work/gone.txt")), "new");
  EXPECT_EQ(Read(TrashDir() + "/files/gone.txt"), "trashed");
}

TEST_F(ContextMenuTest, TrashPropertiesTellWhereAndWhenAnEntryWasDeleted) {
  TrashEntry("old.txt", Host("work/old.txt"));
  auto entry = MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "old.txt");
  ASSERT_TRUE(entry);
  EXPECT_EQ(Invoke(entry.Get(), "properties", Owner()), S_OK);
  ASSERT_EQ(headless_->PropertiesDialogs().size(), 1u);
  std::map<std::string, std::string> facts;
  for (const auto& fact : headless_->PropertiesDialogs()[0].Facts) facts[fact.label] = fact.value;
  // The location is the folder that held the entry, so work/old.txt gives work.
  EXPECT_EQ(facts["Original location"], Host("work"));
  // TrashEntry writes the time without a zone, so it must come out unshifted, cut to the minute.
  EXPECT_EQ(facts["Deleted"], "2026-12-24 10:30");
}

TEST_F(ContextMenuTest, EmptyTrashAsksThenRemovesEverythingAndIsDisabledWhenEmpty) {
  TrashEntry("a.txt", Host("work/a.txt"));
  // A folder among the entries makes the command remove directories as well as files.
  TrashEntry("folder", Host("work/folder2"), /*folder=*/true);
  // Asks for a new menu at each call, so the last check sees the state of the Trash after it was
  // emptied.
  const auto trash_menu = [&] {
    ComPtr<IContextMenu> menu;
    auto trash = Locate(CSIDL_BITBUCKET);
    LPCITEMIDLIST item = trash.get();
    EXPECT_EQ(Desktop()->GetUIObjectOf(Owner(), 1, &item, IID_IContextMenu, nullptr,
                                       menu.PutVoid()),
              S_OK);
    return menu;
  };
  auto menu = trash_menu();
  ASSERT_TRUE(menu);
  // The list from Items lives until the end of this expression, so the result of Find is used at
  // once and not kept.
  EXPECT_EQ(Find(Items(menu.Get()), "emptytrash")->state & MF_GRAYED, 0u);
  EXPECT_EQ(Invoke(menu.Get(), "emptytrash", nullptr), E_ABORT);
  EXPECT_EQ(Invoke(menu.Get(), "emptytrash", Owner()), E_ABORT);  // the default answer: No
  EXPECT_TRUE(Exists(TrashDir() + "/files/a.txt"));
  headless_->QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(Invoke(menu.Get(), "emptytrash", Owner()), S_OK);
  // is_empty throws for a path that does not exist, so files and info themselves have to survive
  // the emptying.
  EXPECT_TRUE(fs::is_empty(TrashDir() + "/files"));
  EXPECT_TRUE(fs::is_empty(TrashDir() + "/info"));
  EXPECT_NE(Find(Items(trash_menu().Get()), "emptytrash")->state & MF_GRAYED, 0u);
}

TEST_F(ContextMenuTest, ATrashedEntryIsDeletedPermanentlyOnlyWhenTheUserSaysYes) {
  TrashEntry("old.txt", Host("work/old.txt"));
  auto entry = MenuOfChild(Folder(CSIDL_BITBUCKET).Get(), SHCONTF_NONFOLDERS, "old.txt");
  ASSERT_TRUE(entry);
  // No answer is queued yet, so the box returns its default and the entry stays. The same menu is
  // used again below, so a refusal must leave it working.
  EXPECT_EQ(Invoke(entry.Get(), "deletepermanently", Owner()), E_ABORT);
  EXPECT_TRUE(Exists(TrashDir() + "/files/old.txt"));
  headless_->QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(Invoke(entry.Get(), "deletepermanently", Owner()), S_OK);
  EXPECT_FALSE(Exists(TrashDir() + "/files/old.txt"));
  EXPECT_FALSE(Exists(TrashDir() + "/info/old.txt.trashinfo"));
}

TEST_F(ContextMenuTest, RemovingFromTheListsLeavesTargetsAndOtherEntriesAlone) {
  const std::string xbel = SharedRoot() + "/data/recently-used.xbel";
  // As desktops write them: every entry names the application that used it.
  const auto bookmark = [](const std::string& path) {
    return "<bookmark href=\"file://" + path +
           "\" added=\"2026-12-24T10:00:00Z\" modified=\"2026-12-24T10:00:00Z\" "
           "visited=\"2026-12-24T10:00:00Z\"><info><metadata "
           "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application "
           "name=\"Editor\" exec=\"&apos;editor %u&apos;\" modified=\"2026-12-24T10:00:00Z\" "
           "count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n";
  };
  // The entries use the bookmark: prefix, so the root element has to declare it; a parser that
  // honours namespaces would reject the file otherwise.
  WriteFile(xbel, "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" "
                  "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n" +
                      bookmark(Host("work/notes.txt")) + bookmark(Host("work/folder")) +
                      "</xbel>\n");
  auto recent = MenuOfChild(Folder(CSIDL_RECENT).Get(), SHCONTF_NONFOLDERS, "notes.txt");
  ASSERT_TRUE(recent);
  EXPECT_EQ(Invoke(recent.Get(), "removerecent", nullptr), S_OK);
  EXPECT_EQ(Read(xbel).find("notes.txt"), std::string::npos);
  EXPECT_NE(Read(xbel).find(Host("work/folder")), std::string::npos);
  EXPECT_TRUE(Exists(Host("work/notes.txt")));
  // The entry has already left the list, so removing it again through the same menu has to fail
  // and not report success.
  EXPECT_TRUE(FAILED(Invoke(recent.Get(), "removerecent", nullptr, CMIC_MASK_FLAG_NO_UI)));

  const std::string bookmarks = SharedRoot() + "/config/gtk-3.0/bookmarks";
  // A remote address and a line ending in CR LF: lines that are not removed must come through byte
  // for byte, and not be parsed and written anew.
  const std::string others = "sftp://host/share Remote\r\nfile://" + Host("work") + "\n";
  WriteFile(bookmarks, "file://" + Host("work/folder") + " Work\n" + others);
  auto favorite = MenuOfChild(Folder(CSIDL_FAVORITES).Get(), SHCONTF_FOLDERS, "Work");
  ASSERT_TRUE(favorite);
  EXPECT_EQ(Invoke(favorite.Get(), "removebookmark", nullptr), S_OK);
  EXPECT_EQ(Read(bookmarks), others);
  EXPECT_TRUE(fs::is_directory(Host("work/folder")));
}

TEST_F(ContextMenuTest, OpenContainingFolderOpensTheRecentItemsFolder) {
  WriteFile(SharedRoot() + "/data/recently-used.xbel",
            "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n<bookmark href=\"file://" +
                Host("work/notes.txt") +
                "\" added=\"2026-12-24T10:00:00Z\" modified=\"2026-12-24T10:00:00Z\" "
                "visited=\"2026-12-24T10:00:00Z\"/>\n</xbel>\n");
  auto recent = MenuOfChild(Folder(CSIDL_RECENT).Get(), SHCONTF_NONFOLDERS, "notes.txt");
  ASSERT_TRUE(recent);
  EXPECT_EQ(Invoke(recent.Get(), "opencontaining", nullptr), S_OK);
  const auto launches = Launches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_NE(launches[0].find("files|"), std::string::npos);
  // What follows the last bar is the argument: the folder work, and not the file in it that the
  // recent entry names.
  EXPECT_EQ(launches[0].substr(launches[0].rfind('|') + 1), Host("work"));
}

TEST_F(ContextMenuTest, ASettingsPanelStartsItsProgram) {
  auto panel = MenuOfChild(Folder(CSIDL_CONTROLS).Get(), SHCONTF_NONFOLDERS, "Test Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(Invoke(panel.Get(), "open", nullptr), S_OK);
  const auto launches = Launches(1);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].substr(0, 6), "panel|");
}

TEST_F(ContextMenuTest, PrinterCommandsFailCleanlyWithoutAPrintServer) {
  // Printers lists nothing without a print server, so the subject is filled in by hand and given
  // straight to CreateContextMenu.
  shellns::MenuSubject printer;
  printer.kind = shellns::SubjectKind::kPrinter;
  printer.name = printer.key = "office";
  ComPtr<IContextMenu> menu;
  ASSERT_EQ(shellns::CreateContextMenu(printer, IID_IContextMenu, menu.PutVoid()), S_OK);
  EXPECT_EQ(Verbs(menu.Get()), (std::vector<std::string>{"setdefault", "properties"}));
  // The change needs the server, so it fails and the owner is told why in a message box.
  EXPECT_EQ(Invoke(menu.Get(), "setdefault", Owner()), E_FAIL);
  ASSERT_EQ(headless_->MessageBoxes().size(), 1u);
  EXPECT_NE(headless_->MessageBoxes()[0].Text.find("does not answer"), std::string::npos);
  // Properties still succeeds without the server: the dialog opens and its last fact says what
  // could not be read.
  EXPECT_EQ(Invoke(menu.Get(), "properties", Owner()), S_OK);
  ASSERT_EQ(headless_->PropertiesDialogs().size(), 1u);
  EXPECT_EQ(headless_->PropertiesDialogs()[0].Facts.back().value,
            "the print server does not answer");

  // A second menu is made from the changed subject, as the first was built before the flag was
  // set. For the printer that is already the default, setdefault is greyed.
  printer.is_default = true;
  ComPtr<IContextMenu> default_menu;
  ASSERT_EQ(shellns::CreateContextMenu(printer, IID_IContextMenu, default_menu.PutVoid()), S_OK);
  EXPECT_NE(Find(Items(default_menu.Get()), "setdefault")->state & MF_GRAYED, 0u);
}

}  // namespace
