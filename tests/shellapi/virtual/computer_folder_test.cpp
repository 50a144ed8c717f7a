/*
 * Tests the Computer folder with two pinned drives, C: over the temporary folder and D: over a
 * path that does not exist. The constructor sets the drives up, Computer() binds the folder
 * through the desktop, and the tests then list, name, parse and bind its items. The absent D:
 * shows what works without a mounted volume, such as listing and naming, and what must fail, such
 * as validating and parsing.
 */
#include <gtest/gtest.h>

#include "fixtures/namespace_fixture.h"

namespace {

// C: over the fixture and a removable D: that is not mounted.
class ComputerFolderTest : public NamespaceTest {
 protected:
  // Overrides the drives the base fixture pinned. The reload must come after the variable is set,
  // or the old map would stay in use.
  ComputerFolderTest() {
    SetEnv("NESTORA_DRIVES", "C:=" + root_ + ";D:=/media/nestora-test-absent");
    shellns::ReloadDriveMap();
  }
  // The item list is freed on return while the folder lives on, so the caller has only the folder
  // to hold.
  ComPtr<IShellFolder> Computer() const {
    LPITEMIDLIST pidl = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl), S_OK);
    shellns::OwnedList owned(pidl);
    ComPtr<IShellFolder> folder;
    EXPECT_EQ(Desktop()->BindToObject(pidl, nullptr, IID_IShellFolder, folder.PutVoid()), S_OK);
    return folder;
  }
};

TEST_F(ComputerFolderTest, OneItemPerDriveWithItsNames) {
  auto computer = Computer();
  auto drives = List(computer.Get(), kAll);
  ASSERT_EQ(drives.size(), 4u);  // then Printers and Settings
  EXPECT_EQ(Name(computer.Get(), drives[0].get(), SHGDN_NORMAL), "Local Disk (C:)");
  EXPECT_EQ(Name(computer.Get(), drives[0].get(), SHGDN_FORPARSING), "C:\\");
  // The label comes from the last part of the drive's path, which need not exist for the drive to
  // be listed.
  EXPECT_EQ(Name(computer.Get(), drives[1].get(), SHGDN_NORMAL), "nestora-test-absent (D:)");
  EXPECT_EQ(Name(computer.Get(), drives[1].get(), SHGDN_FORPARSING), "D:\\");
  EXPECT_TRUE(List(computer.Get(), SHCONTF_NONFOLDERS).empty());
}

// Both drives share the folder bits; the absent one loses DROPTARGET and gains REMOVABLE. Plain
// attributes are answered even for it, and only SFGAO_VALIDATE turns its absence into a failure.
TEST_F(ComputerFolderTest, DriveAttributes) {
  auto computer = Computer();
  auto drives = List(computer.Get(), kAll);
  ASSERT_EQ(drives.size(), 4u);  // then Printers and Settings
  constexpr SFGAOF kDrive =
      SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_CANLINK;
  EXPECT_EQ(Attributes(computer.Get(), drives[0].get()), kDrive | SFGAO_DROPTARGET);
  EXPECT_EQ(Attributes(computer.Get(), drives[1].get()), kDrive | SFGAO_REMOVABLE);
  LPCITEMIDLIST absent[] = {drives[1].get()};
  SFGAOF asked = SFGAO_VALIDATE | SFGAO_FOLDER;
  EXPECT_TRUE(FAILED(computer->GetAttributesOf(1, absent, &asked)));
}

TEST_F(ComputerFolderTest, DrivesBindToTheirRootFolders) {
  auto computer = Computer();
  auto drives = List(computer.Get(), kAll);
  ComPtr<IShellFolder> c;
  ASSERT_EQ(computer->BindToObject(drives[0].get(), nullptr, IID_IShellFolder, c.PutVoid()), S_OK);
  auto entries = List(c.Get(), SHCONTF_FOLDERS);
  // The fixture makes one folder directly under C:'s root, home, so one entry is the whole
  // listing.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(Name(c.Get(), entries[0].get(), SHGDN_FORPARSING), "C:\\home");
}

TEST_F(ComputerFolderTest, ParsesPathsOfItsDrivesOnly) {
  auto computer = Computer();
  // ParseDisplayName() takes a writable string, hence string objects and data() instead of
  // literals. D: is a known drive whose folder is missing, E: no drive at all; both must fail.
  std::u16string home = u"C:\\home\\", unmounted = u"D:\\", unknown = u"E:\\";
  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(computer->ParseDisplayName(nullptr, nullptr, home.data(), nullptr, &pidl, nullptr),
            S_OK);
  shellns::OwnedList owned(pidl);
  EXPECT_EQ(Name(computer.Get(), pidl, SHGDN_FORPARSING), "C:\\home");
  for (auto* path : {&unmounted, &unknown}) {
    // A non-null marker, so that finding null afterwards proves that the failing call cleared the
    // pointer.
    pidl = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_TRUE(FAILED(
        computer->ParseDisplayName(nullptr, nullptr, path->data(), nullptr, &pidl, nullptr)));
    EXPECT_EQ(pidl, nullptr);
  }
}

TEST_F(ComputerFolderTest, ComputerItselfIsNoFileSystemFolder) {
  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl), S_OK);
  shellns::OwnedList owned(pidl);
  // FILESYSANCESTOR without FILESYSTEM: Computer has no path of its own, but the drives below it
  // do.
  EXPECT_EQ(Attributes(Desktop().Get(), pidl),
            SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR);
  EXPECT_EQ(Name(pidl), "Computer");
}

}  // namespace
