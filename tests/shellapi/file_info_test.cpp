#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>

#include "fixtures/guessed_icons.h"
#include "fixtures/namespace_fixture.h"
#include "fs/fs_icons.h"
#include "namespaces.h"
#include "shellapi/image_list.h"

namespace {

class FileInfoTest : public NamespaceTest {
 protected:
  FileInfoTest() {
    SetEnv("NESTORA_DRIVES", "C:=" + root_ + ";D:=/media/nestora-test-absent");
    shellns::ReloadDriveMap();
  }
  // The icon name SHGetFileInfoA gives for a list.
  static std::string Icon(LPCITEMIDLIST pidl, UINT extra = 0) {
    SHFILEINFOA info{};
    const DWORD_PTR list = SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                                          SHGFI_PIDL | SHGFI_SYSICONINDEX | extra);
    if (list == 0) return "(failed)";
    const char* name = ImageList_GetIconName(SystemImageList(), info.iIcon);
    return name ? name : "(no name)";
  }
};

TEST_F(FileInfoTest, IconsOfTheNamespacesItems) {
  const ITEMIDLIST empty{};
  EXPECT_EQ(Icon(&empty), "user-desktop");
  auto items = List(Desktop().Get(), SHCONTF_FOLDERS);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(Icon(items[0].get()), "computer");
  EXPECT_EQ(Icon(items[1].get()), "folder-documents");
  EXPECT_EQ(Icon(Parse("C:\\").get()), "drive-harddisk");
  EXPECT_EQ(Icon(Parse("C:\\home").get()), "folder");
  EXPECT_EQ(Icon(Parse("C:\\home").get(), SHGFI_OPENICON), "folder-open");
  const std::string file = Icon(Parse("C:\\home\\me\\Desktop\\note.txt").get());
  EXPECT_NE(file, "folder");
  EXPECT_NE(file, "(failed)");
  // D: is not mounted, so it cannot be parsed: take it from Computer.
  ComPtr<IShellFolder> computer;
  ASSERT_EQ(Desktop()->BindToObject(items[0].get(), nullptr, IID_IShellFolder, computer.PutVoid()),
            S_OK);
  auto drives = List(computer.Get(), SHCONTF_FOLDERS);
  ASSERT_EQ(drives.size(), 4u);  // then Printers and Settings
  shellns::OwnedList d(shellns::JoinItems(items[0].get(), drives[1].get()));
  EXPECT_EQ(Icon(d.get()), "drive-removable-media");
}

TEST_F(FileInfoTest, FilesGetTheIndexOfTheirTypesIcon) {
  MakeDir("home/me/a/b");
  for (const std::string name :
       {"notes.txt", "photo.png", "backup.tar.gz", "Makefile", "song.mp3", "report.pdf"}) {
    MakeFile("home/me/a/b/" + name);
    const shellns::OwnedList pidl = Parse("C:\\home\\me\\a\\b\\" + name);
    ASSERT_TRUE(pidl) << name;
    const int want = ImageList_IndexOfIcon(SystemImageList(), GuessedTypeIcon(name).c_str());
    for (UINT extra : {0u, 0u, static_cast<UINT>(SHGFI_OPENICON)}) {  // twice: then from the cache
      SHFILEINFOA info{};
      ASSERT_EQ(SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl.get()), 0, &info, sizeof info,
                               SHGFI_PIDL | SHGFI_SYSICONINDEX | extra),
                reinterpret_cast<DWORD_PTR>(SystemImageList()));
      EXPECT_EQ(info.iIcon, want) << name;
    }
    // The provider's name is the one at that index.
    EXPECT_EQ(shellns::RealNamespace().GetIconName(pidl.get(), false),
              ImageList_GetIconName(SystemImageList(), want))
        << name;
  }
}

TEST_F(FileInfoTest, AnItemBelowADriveTheMapNoLongerHasGetsNoIcon) {
  const shellns::OwnedList pidl = Parse("C:\\home\\me\\Desktop\\note.txt");
  ASSERT_TRUE(pidl);
  EXPECT_EQ(Icon(pidl.get()), GuessedTypeIcon("note.txt"));
  SetEnv("NESTORA_DRIVES", "D:=" + root_);
  shellns::ReloadDriveMap();
  EXPECT_EQ(Icon(pidl.get()), "(failed)");
}

TEST_F(FileInfoTest, IconNamesOutliveTheTypeCache) {
  const shellns::OwnedList pidl = Parse("C:\\home\\me\\Desktop\\note.txt");
  ASSERT_TRUE(pidl);
  const char* held = shellns::RealNamespace().GetIconName(pidl.get(), false);
  ASSERT_NE(held, nullptr);
  // More types than the cache keeps: it forgets them all on the way.
  for (int i = 0; i < 5000; ++i) shellns::IconForFile("x.t" + std::to_string(i));
  EXPECT_EQ(held, GuessedTypeIcon("note.txt"));
}

// Each name gets its own type's icon whatever was asked before it: names
// of many types and of keys too long to be remembered, asked again after
// thousands of others have taken the remembered places.
TEST_F(FileInfoTest, EachNameGetsItsTypesIconWhateverCameBefore) {
  const std::string names[] = {
      "notes.txt", "backup.tar.gz", "Makefile", "README", "song.MP3", "a.b",
      "holiday.photos of the whole summer trip.png", "holiday.photos of the whole summer trip.pdf",
      "report.final version for the board.pdf",
      "Ölfarbe.jpg", "plain", "x.tar.gz.txt"};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const shellns::KeptIcon icon = shellns::IconForFile(name);
      ASSERT_NE(icon.name, nullptr);
      EXPECT_EQ(icon.name, GuessedTypeIcon(name));
      EXPECT_EQ(icon.index, ImageList_IndexOfIcon(SystemImageList(), icon.name));
      EXPECT_EQ(shellns::GuessIconName(name), GuessedTypeIcon(name));
    }
    for (int i = 0; i < 3000; ++i) {
      shellns::IconForFile("n" + std::to_string(round) + "." + std::to_string(i) + ".csv");
    }
  }
}

// A name is not of the type of another with the same tail asked just
// before it, nor the other way round: names that a type glob matches from
// their first byte ("meson.build", "Makefile.am", "001.vdr"), longer type
// suffixes (".tar.gz"), suffixes of another case (".C").
TEST_F(FileInfoTest, EachNameKeepsItsTypeAfterOneWithTheSameTail) {
  const std::pair<std::string, std::string> pairs[] = {
      {"x.build", "meson.build"}, {"x.am", "Makefile.am"},        {"x.vdr", "001.vdr"},
      {"a.txt", "CMakeLists.txt"}, {"b.xml", "pom.xml"},          {"x.log", "README.log"},
      {"x.conf", "sconscript.conf"}, {"a.gz", "b.tar.gz"},        {"a.c", "b.C"},
      {"a v1.2.pdf", "b.2.tar.gz"},  {"libz.so.1", "libz.so.1.2.13"}, {"x.so.1", "x.1"},
      {"notes.txt~", "notes.txt"}};
  int differing = 0;
  for (const auto& [plain, whole] : pairs) {
    if (GuessedTypeName(plain) == GuessedTypeName(whole)) continue;  // not in this database
    ++differing;
    for (const auto& [first, second] : {std::pair(plain, whole), std::pair(whole, plain)}) {
      SCOPED_TRACE(first + " then " + second);
      shellns::IconForFile(first);
      shellns::GuessIconName(first);
      shellns::TypeNameForFile(first);
      EXPECT_EQ(shellns::IconForFile(second).name, GuessedTypeIcon(second));
      EXPECT_EQ(shellns::GuessIconName(second), GuessedTypeIcon(second));
      EXPECT_EQ(shellns::TypeNameForFile(second), GuessedTypeName(second));
    }
  }
  if (differing == 0) GTEST_SKIP() << "the type database tells none of these apart";
}

// The guesses run with the character type "C" for speed: in a UTF-8 locale
// they must still be GIO's own there (the type globs with stars and brackets
// among them), and the thread's locale must be left as it was.
TEST_F(FileInfoTest, GuessesInAUtf8LocaleAreGiosOwnThere) {
  const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale";
  const locale_t before = uselocale(utf8);
  for (const char* name : {"libz.so.1", "Größe.so.2", "ls.1", "Ärger.3", "pic.anim1", "123.vdr",
                           "Übersicht.txt", "noten-ä.mp3", "\xc3.so.4", "plain", "ÆØÅ"}) {
    SCOPED_TRACE(name);
    const std::string reference = GuessedTypeIcon(name);
    EXPECT_EQ(shellns::GuessIconName(name), reference);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), utf8);
    EXPECT_GT(MB_CUR_MAX, 1u);
  }
  uselocale(before);
  freelocale(utf8);
}

TEST_F(FileInfoTest, SmallIconsGiveTheSystemImageList) {
  const ITEMIDLIST empty{};
  SHFILEINFOA info{};
  const DWORD_PTR list = SHGetFileInfoA(reinterpret_cast<LPCSTR>(&empty), 0, &info, sizeof info,
                                        SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
  EXPECT_EQ(list, reinterpret_cast<DWORD_PTR>(SystemImageList()));
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), info.iIcon), "user-desktop");
}

TEST_F(FileInfoTest, NamesAttributesAndPaths) {
  auto c = Parse("C:\\");
  SHFILEINFOA info{};
  EXPECT_EQ(SHGetFileInfoA(reinterpret_cast<LPCSTR>(c.get()), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES),
            1u);
  EXPECT_STREQ(info.szDisplayName, "Local Disk (C:)");
  EXPECT_TRUE(info.dwAttributes & SFGAO_FILESYSTEM);
  // A path in place of a list.
  EXPECT_NE(SHGetFileInfoA("C:\\home\\me", 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), info.iIcon), "folder");
  EXPECT_EQ(SHGetFileInfoA("C:\\gone", 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
}

}  // namespace
