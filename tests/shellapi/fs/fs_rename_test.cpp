/*
 * Renames entries through the shell folder's SetNameOf and checks both sides of the outcome: the
 * result code with the item list handed back, and what the disk then holds. Items are obtained by
 * parsing a name, while existence and contents are read with lstat and a stream, apart from the
 * folder object. A refusal has to leave the entries as they were.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "fixtures/fs_fixture.h"

namespace fstest {
namespace {

class FsRename : public FsFolderTest {
 protected:
  std::string Content(const std::string& rel) {
    std::ifstream in(Path(rel));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& rel) {
    struct stat st;
    // lstat does not follow links, so a link counts as existing even when its target does not.
    return lstat(Path(rel).c_str(), &st) == 0;
  }
  HRESULT Rename(IShellFolder* folder, const char16_t* from, const std::u16string& to,
                 shellns::OwnedList* out) {
    shellns::OwnedList item = Parse(folder, from);
    EXPECT_TRUE(item.get()) << "no item to rename";
    // The helper returns a value, so it cannot use ASSERT; the early return keeps a null item out
    // of SetNameOf.
    if (!item.get()) return E_FAIL;
    LPITEMIDLIST renamed = nullptr;
    const HRESULT hr = folder->SetNameOf(nullptr, item.get(), to.c_str(), SHGDN_NORMAL, &renamed);
    // out takes ownership of the new list; a rename that hands none back leaves it null, which the
    // refusal tests check.
    out->reset(renamed);
    return hr;
  }
};

TEST_F(FsRename, RenamesAndHandsBackTheNewItem) {
  MakeFile("old.txt", "data");
  MakeDir("dir");
  auto folder = Folder();
  List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  shellns::OwnedList renamed;
  ASSERT_EQ(Rename(folder.Get(), u"old.txt", u"new.txt", &renamed), S_OK);
  EXPECT_FALSE(Exists("old.txt"));
  EXPECT_EQ(Content("new.txt"), "data");
  ASSERT_TRUE(renamed.get());
  EXPECT_EQ(renamed.get()->mkid.abID[0], 0x21);
  EXPECT_EQ(DisplayName(folder.Get(), renamed.get(), SHGDN_NORMAL), "new.txt");
  LPCITEMIDLIST item = renamed.get();
  // SFGAO_VALIDATE makes the folder confirm that the item exists, so an item still naming old.txt
  // would fail here.
  SFGAOF attributes = SFGAO_VALIDATE | SFGAO_FILESYSTEM;
  EXPECT_EQ(folder->GetAttributesOf(1, &item, &attributes), S_OK);

  shellns::OwnedList folder_renamed;
  ASSERT_EQ(Rename(folder.Get(), u"dir", u"r\u00e9pertoire", &folder_renamed), S_OK);
  EXPECT_TRUE(Exists("r\xC3\xA9pertoire"));
  EXPECT_EQ(folder_renamed.get()->mkid.abID[0], 0x20);
}

TEST_F(FsRename, NeverReplacesAnEntryThatIsThere) {
  MakeFile("a", "first");
  MakeFile("b", "second");
  MakeDir("d");
  auto folder = Folder();
  // A plain rename(2) would silently replace the file b, so success here would mean lost data.
  for (const char16_t* target : {u"b", u"d"}) {
    shellns::OwnedList out;
    EXPECT_EQ(Rename(folder.Get(), u"a", target, &out), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(out.get(), nullptr);
  }
  EXPECT_EQ(Content("a"), "first");
  EXPECT_EQ(Content("b"), "second");
}

TEST_F(FsRename, RefusesNamesThatAreNotNamesBeforeTouchingAnything) {
  MakeFile("a", "data");
  MakeDir("sub");
  auto folder = Folder();
  // A high surrogate with no low one after it has no valid UTF-8 form.
  const char16_t lone_surrogate[] = {u'x', 0xD800, 0};
  for (const std::u16string& bad :
       {std::u16string(u""), std::u16string(u"sub/a"), std::u16string(u"sub\\a"),
        std::u16string(u"."), std::u16string(u".."), std::u16string(u"../a"),
        std::u16string(lone_surrogate)}) {
    shellns::OwnedList out;
    EXPECT_EQ(Rename(folder.Get(), u"a", bad, &out), HRESULT_FROM_WIN32(ERROR_INVALID_NAME))
        << bad.size();
    EXPECT_EQ(out.get(), nullptr);
  }
  EXPECT_EQ(Content("a"), "data");
  // sub exists, so a separator let through would have moved the file there.
  EXPECT_FALSE(Exists("sub/a"));
}

TEST_F(FsRename, UnchangedNameIsDoneWithTheSameItem) {
  MakeFile("same");
  // The byte 0xFF is never valid UTF-8; the folder knows this file as odd%FF, and giving that text
  // back must count as no change.
  const std::string odd = "odd\xFF";
  MakeFile(odd);
  auto folder = Folder();
  for (const char16_t* name : {u"same", u"odd%FF"}) {
    shellns::OwnedList item = Parse(folder.Get(), name);
    LPITEMIDLIST renamed = nullptr;
    const HRESULT hr = folder->SetNameOf(nullptr, item.get(), name, SHGDN_NORMAL, &renamed);
    const shellns::OwnedList out(renamed);
    ASSERT_EQ(hr, S_OK);
    ASSERT_TRUE(out.get());
    ASSERT_EQ(shellns::ItemSize(out.get()), shellns::ItemSize(item.get()));
    // The two extra bytes take in the zero size that ends an item list.
    EXPECT_EQ(std::memcmp(out.get(), item.get(), shellns::ItemSize(item.get()) + 2u), 0);
  }
  EXPECT_TRUE(Exists(odd));
}

TEST_F(FsRename, TooLongANameIsRefusedByTheFileSystem) {
  MakeFile("a");
  auto folder = Folder();
  shellns::OwnedList out;
  // Linux file systems commonly allow 255 bytes in a name; 256 ASCII letters are one too many.
  EXPECT_EQ(Rename(folder.Get(), u"a", std::u16string(256, u'n'), &out),
            HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_TRUE(Exists("a"));
}

TEST_F(FsRename, ItemDeeperDownIsRenamedInItsOwnFolder) {
  MakeDir("sub");
  MakeFile("sub/a");
  auto folder = Folder();
  shellns::OwnedList out;
  ASSERT_EQ(Rename(folder.Get(), u"sub\\a", u"b", &out), S_OK);
  EXPECT_TRUE(Exists("sub/b"));
  // The list handed back starts at the folder that was called, so it still leads through sub.
  EXPECT_EQ(DisplayName(folder.Get(), out.get(), SHGDN_FORPARSING), "C:\\fixture\\sub\\b");
}

}  // namespace
}  // namespace fstest
