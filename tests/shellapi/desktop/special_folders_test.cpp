/*
 * Checks how special folder numbers become item lists and how item lists become file system paths.
 * The tests locate a folder by its number, parse the matching path through the desktop, and
 * compare the two lists byte by byte or turn them back into paths. Directories and settings under
 * the test's home are changed in between, to show that the answers follow what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/namespace_fixture.h"
#include "items/item_kinds.h"

namespace {

using SpecialFoldersTest = NamespaceTest;

// Wraps the call under test and takes ownership of the list it returns. The pointer starts as a
// non-null dummy, so the null check on failure proves that the call cleared it.
shellns::OwnedList Locate(int csidl, HRESULT* result = nullptr) {
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
  const HRESULT hr = SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
  if (result != nullptr) *result = hr;
  if (FAILED(hr)) {
    EXPECT_EQ(pidl, nullptr) << csidl;
    return nullptr;
  }
  return shellns::OwnedList(pidl);
}

TEST_F(SpecialFoldersTest, FileSystemFoldersAreTheirParsedPaths) {
  const std::pair<int, const char*> cases[] = {
      {CSIDL_PERSONAL, "C:\\home\\me\\Documents"},
      {CSIDL_DESKTOPDIRECTORY, "C:\\home\\me\\Desktop"},
      {CSIDL_TEMPLATES, "C:\\home\\me\\Templates"},
      {CSIDL_STARTUP, "C:\\home\\me\\.config\\autostart"},
      {CSIDL_FONTS, "C:\\home\\me\\.local\\share\\fonts"},
      {CSIDL_PROGRAMS, "C:\\home\\me\\.local\\share\\applications"},
      {CSIDL_STARTMENU, "C:\\home\\me\\.local\\share\\applications"},
  };
  for (const auto& [csidl, path] : cases) {
    auto located = Locate(csidl);
    ASSERT_NE(located, nullptr) << path;
    auto parsed = Parse(path);
    ASSERT_NE(parsed, nullptr) << path;
    // Equal bytes matter, not just equal paths: a folder found by number and one reached by
    // parsing must be the same item to code that compares lists.
    EXPECT_EQ(Bytes(located.get()), Bytes(parsed.get())) << path;
    EXPECT_EQ(PathOf(located.get()), path);
  }
}

TEST_F(SpecialFoldersTest, PathsBelowASpecialFolderLieBelowItsList) {
  auto documents = Locate(CSIDL_PERSONAL);
  auto report = Parse("C:\\home\\me\\Documents\\report.txt");
  ASSERT_NE(documents, nullptr);
  ASSERT_NE(report, nullptr);
  // A child's list begins with its parent's items. The prefix comparison works because Bytes
  // leaves out the list's terminator, which would otherwise sit where the child's next item
  // begins.
  const std::string prefix = Bytes(documents.get());
  EXPECT_EQ(Bytes(report.get()).substr(0, prefix.size()), prefix);
  EXPECT_GT(Bytes(report.get()).size(), prefix.size());
}

TEST_F(SpecialFoldersTest, FoldersWhereTheUserDirsSayAndNowhereElse) {
  MakeDir("home/me/Dokumente");
  WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(PathOf(Locate(CSIDL_PERSONAL).get()), "C:\\home\\me\\Dokumente");
  SetEnv("XDG_CONFIG_HOME", tmp_ + "/outside");  // outside every drive
  // The directory is created so that the failure below can only come from its having no drive
  // letter, not from its being absent.
  dir_.MakeDir("outside/autostart");
  HRESULT hr = S_OK;
  EXPECT_EQ(Locate(CSIDL_STARTUP, &hr), nullptr);
  EXPECT_TRUE(FAILED(hr));
}

TEST_F(SpecialFoldersTest, DesktopAndComputer) {
  auto desktop = Locate(CSIDL_DESKTOP);
  ASSERT_NE(desktop, nullptr);
  EXPECT_TRUE(shellns::IsEmptyList(desktop.get()));
  auto computer = Locate(CSIDL_DRIVES);
  ASSERT_NE(computer, nullptr);
  // One item: a two-byte size of 3, low byte first and counting itself, then one byte of data. The
  // explicit length keeps the embedded zero from ending the string early.
  EXPECT_EQ(Bytes(computer.get()), std::string("\x03\x00\x01", 3));
}

TEST_F(SpecialFoldersTest, FoldersWithoutAPlaceFail) {
  // Templates is a supported folder that was located above; without its directory it must fail
  // like the numbers that have no place at all.
  std::filesystem::remove_all(Host("home/me/Templates"));
  for (int csidl : {CSIDL_TEMPLATES, CSIDL_SENDTO, CSIDL_INTERNET, -1, 999}) {
    HRESULT hr = S_OK;
    EXPECT_EQ(Locate(csidl, &hr), nullptr) << csidl;
    EXPECT_TRUE(FAILED(hr)) << csidl;
  }
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, nullptr)));
}

TEST_F(SpecialFoldersTest, PathsOfFileSystemItemsOnly) {
  // A zeroed list holds nothing but the terminator, and an empty list stands for the desktop
  // itself.
  const ITEMIDLIST empty{};
  EXPECT_EQ(PathOf(&empty), "C:\\home\\me\\Desktop");
  EXPECT_EQ(PathOf(Parse("C:\\").get()), "C:\\");
  EXPECT_EQ(PathOf(Parse("c:\\home\\me\\Documents\\report.txt").get()),
            "C:\\home\\me\\Documents\\report.txt");
  EXPECT_EQ(PathOf(Parse(kComputerName).get()), "(none:)");
  // The Documents item of the desktop and what lies below it.
  auto items = List(Desktop().Get(), SHCONTF_FOLDERS);
  // The steps below rely on Documents being the second item, so a different order stops the test
  // here.
  ASSERT_EQ(shellns::KindOf(items[1].get()), shellns::kDocumentsItem);
  EXPECT_EQ(PathOf(items[1].get()), "C:\\home\\me\\Documents");
  ComPtr<IShellFolder> documents;
  ASSERT_EQ(Desktop()->BindToObject(items[1].get(), nullptr, IID_IShellFolder, documents.PutVoid()),
            S_OK);
  auto report = List(documents.Get(), kAll);
  ASSERT_EQ(report.size(), 1u);
  // The report's item is relative to the Documents folder, so it is joined to that folder's own
  // item to form a list that starts at the desktop.
  shellns::OwnedList below(shellns::JoinItems(items[1].get(), report[0].get()));
  EXPECT_EQ(PathOf(below.get()), "C:\\home\\me\\Documents\\report.txt");
  EXPECT_EQ(PathOf(nullptr), "(none:)");
  EXPECT_FALSE(SHGetPathFromIDListA(&empty, nullptr));
}

TEST_F(SpecialFoldersTest, DesktopHasNoPathWithoutItsDirectory) {
  std::filesystem::remove_all(Host("home/me/Desktop"));
  const ITEMIDLIST empty{};
  // The desktop stays a valid item without its directory: it has no path, but its parsing name
  // falls back to "Desktop".
  EXPECT_EQ(PathOf(&empty), "(none:)");
  EXPECT_EQ(Name(&empty, SHGDN_FORPARSING), "Desktop");
}

TEST_F(SpecialFoldersTest, PathsLongerThanTheBufferAreRefused) {
  std::string rel = "home/me/Documents";
  // Each step adds a slash and 50 letters, so the Windows path has 20 + 6 * 51 = 326 characters,
  // past MAX_PATH, while each single name stays short enough for the file system.
  for (int i = 0; i < 6; ++i) rel += "/" + std::string(50, 'a' + i);
  MakeDir(rel);
  std::string windows = "C:\\" + rel;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_GT(windows.size(), MAX_PATH);
  auto deep = Parse(windows);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(PathOf(deep.get()), "(none:)");
  // The limit belongs to the path call's fixed buffer; the item itself still parses and gives its
  // full name.
  EXPECT_EQ(Name(deep.get(), SHGDN_FORPARSING), windows);
}

}  // namespace
