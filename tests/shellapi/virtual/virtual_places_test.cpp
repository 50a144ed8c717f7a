// Where the virtual folders sit and what the desktop says of them.
#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"
#include "items/item_kinds.h"

namespace {

using VirtualPlacesTest = XdgHomeFixture;

// Checks the virtual folders from both directions. The first test goes from a CSIDL to its list
// and reads depth, name, icon, attributes and path from that list, then binds the folder and asks
// it for an enumerator. The second starts at the desktop and at Computer and looks for the display
// names among their listed folders.
TEST_F(VirtualPlacesTest, EachFolderHasItsPlaceNameAndIcon) {
  struct Case {
    int csidl;
    std::size_t levels;  // 1 on the desktop, 2 under Computer
    const char* name;
    const char* icon;
  } cases[] = {
      {CSIDL_BITBUCKET, 1, "Trash", "user-trash"},
      {CSIDL_PRINTERS, 2, "Printers", "printer"},
      {CSIDL_CONTROLS, 2, "Settings", "preferences-system"},
      {CSIDL_RECENT, 1, "Recent", "document-open-recent"},
      {CSIDL_FAVORITES, 1, "Favorites", "user-bookmarks"},
      {CSIDL_NETWORK, 1, "Network", "network-workgroup"},
      {CSIDL_NETHOOD, 1, "Network", "network-workgroup"},
  };
  auto desktop = Desktop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pidl = Locate(c.csidl);
    // A null list ends the whole test here, because the steps below read through it; later cases
    // are then not run.
    ASSERT_NE(pidl, nullptr);
    std::size_t levels = 0;
    // Counts items up to the empty list that ends the chain, so Computer followed by Printers
    // gives 2.
    for (LPCITEMIDLIST p = pidl.get(); !shellns::IsEmptyList(p); p = shellns::NextItem(p)) {
      ++levels;
    }
    EXPECT_EQ(levels, c.levels);
    // The count alone would accept any parent, so the kind of the outer item is checked too.
    if (c.levels == 2) {
      EXPECT_EQ(shellns::KindOf(pidl.get()), shellns::kComputerItem);
    }
    EXPECT_EQ(Name(pidl.get()), c.name);
    EXPECT_EQ(Icon(pidl.get()), c.icon);
    // Outside the file system, so that hiding virtual folders hides them.
    const SFGAOF attrs = Attributes(desktop.Get(), pidl.get());
    EXPECT_TRUE(attrs & SFGAO_FOLDER);
    EXPECT_FALSE(attrs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR));
    EXPECT_EQ(PathOf(pidl.get()), "(none:)");
    ComPtr<IShellFolder> folder;
    EXPECT_EQ(desktop->BindToObject(pidl.get(), nullptr, IID_IShellFolder, folder.PutVoid()), S_OK);
    ComPtr<IEnumIDList> items;
    EXPECT_EQ(folder->EnumObjects(nullptr, kAll, items.Put()), S_OK);
  }
}

TEST_F(VirtualPlacesTest, TheDesktopAndComputerListThem) {
  auto names = ListNames(Desktop().Get(), SHCONTF_FOLDERS);
  for (const char* name : {"Trash", "Recent", "Favorites", "Network"}) {
    // Only presence is checked; order and further folders do not matter.
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  auto computer = Folder(CSIDL_DRIVES);
  names = ListNames(computer.Get(), SHCONTF_FOLDERS);
  for (const char* name : {"Printers", "Settings"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace
