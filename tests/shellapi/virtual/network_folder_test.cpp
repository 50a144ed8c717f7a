/*
 * Feeds a made-up mount table to the network folder and checks which mounts become items and how
 * those items behave. The main test lists the shares, sorts them with the folder's own comparison,
 * then opens them both from the folder and from the desktop. The table and the directories have to
 * be written before the folder is listed.
 */
#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace {

class NetworkFolderTest : public XdgHomeFixture {};

TEST_F(NetworkFolderTest, ListsTheMountedSharesByName) {
  const std::string gvfs = RuntimeDir() + "/gvfs";
  MakeDirAt(gvfs + "/smb-share:server=nas,share=media");
  MakeDir("mnt/office/reports");
  // /srv/archive does not exist: shares are never looked into before they are opened.
  WriteFile(Root() + "/mountinfo",
            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "40 22 0:35 / " +
                root_ +
                "/mnt/office rw - cifs //srv/office rw\n"
                "41 22 0:36 / /srv/archive rw - nfs4 nas:/archive rw\n"
                "42 22 0:37 / " +
                gvfs + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n");
  // The ext4 row is a local disk and gives no item. The cifs and nfs4 rows give one each, and the
  // gvfs row gives one for the directory inside its mount, which makes three.
  auto network = Folder(CSIDL_NETWORK);
  EXPECT_TRUE(List(network.Get(), SHCONTF_NONFOLDERS).empty());
  auto items = List(network.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(items.size(), 3u);
  std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return network->CompareIDs(0, a.get(), b.get()) == SHELL_COMPARE_BEFORE;
  });
  std::vector<std::string> names;
  for (const auto& item : items) {
    names.push_back(Name(network.Get(), item.get(), 0));
    // This holds for archive too, whose directory is missing, so the attributes can't depend on
    // looking inside.
    EXPECT_EQ(Attributes(network.Get(), item.get()), SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"archive", "office", "smb-share:server=nas,share=media"}));

  // The folder was opened as CSIDL_NETWORK but is located as CSIDL_NETHOOD, so the joined list
  // resolves only if both lead to the same place.
  auto place = Locate(CSIDL_NETHOOD);
  shellns::OwnedList office(shellns::JoinItems(place.get(), items[1].get()));
  EXPECT_EQ(Icon(office.get()), "folder-remote");
  EXPECT_EQ(PathOf(office.get()), "C:\\mnt\\office");
  ComPtr<IShellFolder> share;
  ASSERT_EQ(Desktop()->BindToObject(office.get(), nullptr, IID_IShellFolder, share.PutVoid()),
            S_OK);
  EXPECT_EQ(ListNames(share.Get(), kAll), std::vector<std::string>{"reports"});
  // Opening a share that is not there fails only when it is listed.
  ComPtr<IShellFolder> archive;
  ASSERT_EQ(network->BindToObject(items[0].get(), nullptr, IID_IShellFolder, archive.PutVoid()),
            S_OK);
  ComPtr<IEnumIDList> none;
  EXPECT_TRUE(FAILED(archive->EnumObjects(nullptr, kAll, none.Put())));
}

TEST_F(NetworkFolderTest, NoMountTableIsAnEmptyFolder) {
  EXPECT_TRUE(List(Folder(CSIDL_NETWORK).Get(), kAll).empty());
}

}  // namespace
