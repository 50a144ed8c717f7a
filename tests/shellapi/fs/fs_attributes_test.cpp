/*
 * Checks the attribute bits that a folder object reports, through IShellFolder::GetAttributesOf,
 * for files, folders and links on disk. A table covers the kinds of entry, and each row is asked
 * once after a listing and once of a fresh folder object. Separate tests cover the .hidden list,
 * two items in one call, items below a sub-folder, entries that vanish or change kind, and
 * malformed items. Folder objects keep what they learned, so the order of disk changes, listings
 * and questions is part of what each test checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures/fs_fixture.h"

namespace fstest {
namespace {

constexpr SFGAOF kListingMask = 0xF70F0177;  // what the tree asks of every listed item
constexpr SFGAOF kCapabilities =
    SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE;

// The mask goes in as the question and the same variable comes back as the answer. A failed call
// yields 0, which looks like "no bit set", so a caller that must tell the two apart has to pass
// hr.
SFGAOF AttributesOf(IShellFolder* folder, LPCITEMIDLIST pidl, SFGAOF mask, HRESULT* hr = nullptr) {
  SFGAOF inout = mask;
  const HRESULT result = folder->GetAttributesOf(1, &pidl, &inout);
  if (hr != nullptr) *hr = result;
  return SUCCEEDED(result) ? inout : 0;
}

// Every bit in set must be reported and every bit in clear must be absent. A bit in neither goes
// unchecked, as SFGAO_HASSUBFOLDER does for HiddenFolder.
struct AttributeCase {
  const char* label;
  const char* name;
  SFGAOF set;
  SFGAOF clear;
};

// googletest finds this by argument-dependent lookup. Without it, a failure message would dump the
// raw bytes of the struct.
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.label; }

class FsAttributes : public FsFolderTest, public ::testing::WithParamInterface<AttributeCase> {
 protected:
  void SetUp() override {
    FsFolderTest::SetUp();
    MakeFile("file.txt", "12345");
    MakeDir("empty");
    MakeDir("parent");
    MakeDir("parent/child");
    MakeLink("dirlink", "parent");
    MakeLink("broken", "nowhere");
    // A symbolic link's target is not looked up when the link is made, so a link can name itself,
    // and ping can name pong before pong exists.
    MakeLink("loop", "loop");
    MakeLink("ping", "pong");
    MakeLink("pong", "ping");
    MakeFile(".secret");
    MakeDir(".cache");
  }
};

TEST_P(FsAttributes, OfEachKindOfEntry) {
  auto folder = Folder();
  // Asked right after the listing, as the tree does, and asked cold.
  for (bool listed : {true, false}) {
    if (listed) List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    // In the first pass this is the folder just listed, and in the second a new object that has
    // listed nothing. Both must give the same answer.
    auto cold = listed ? folder : Folder();
    const bool is_folder = (GetParam().set & SFGAO_FOLDER) != 0;
    shellns::OwnedList item = Parse(cold.Get(), Wide(GetParam().name));
    // A null item has to stop the test here, because the next check reads through it.
    ASSERT_TRUE(item.get()) << GetParam().name;
    // The first byte of the item tells folders (0x20) from the rest (0x21). A link counts as what
    // it leads to: dirlink expects 0x20, while broken, loop and ping expect 0x21.
    EXPECT_EQ(item.get()->mkid.abID[0], is_folder ? 0x20 : 0x21);
    HRESULT hr;
    const SFGAOF a = AttributesOf(cold.Get(), item.get(), kListingMask, &hr);
    EXPECT_EQ(hr, S_OK);
    // Comparing with the whole set, and not just with zero, demands that every expected bit is
    // there.
    EXPECT_EQ(a & GetParam().set, GetParam().set) << std::hex << a << " listed=" << listed;
    EXPECT_EQ(a & GetParam().clear, 0u) << std::hex << a << " listed=" << listed;
    EXPECT_EQ(a & ~kListingMask, 0u) << "answers only what was asked";
    // SFGAO_VALIDATE is part of the mask as a request to check the disk. It is not a property of
    // the item, so it must not come back.
    EXPECT_EQ(a & SFGAO_VALIDATE, 0u);
  }
}

// The closing lambda turns each label into the test's name, so labels must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FsAttributes,
    ::testing::Values(
        AttributeCase{"File", "file.txt", SFGAO_FILESYSTEM | kCapabilities,
                      SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_LINK |
                          SFGAO_GHOSTED | SFGAO_DROPTARGET},
        AttributeCase{"EmptyFolder", "empty",
                      SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET |
                          kCapabilities,
                      SFGAO_HASSUBFOLDER | SFGAO_LINK | SFGAO_GHOSTED},
        AttributeCase{"FolderWithFolder", "parent",
                      SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER, SFGAO_LINK},
        AttributeCase{"LinkToFolder", "dirlink",
                      SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_LINK |
                          SFGAO_HASSUBFOLDER,
                      SFGAO_GHOSTED},
        AttributeCase{"BrokenLink", "broken", SFGAO_FILESYSTEM | SFGAO_LINK,
                      SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_CANCOPY},
        AttributeCase{"LinkToItself", "loop", SFGAO_FILESYSTEM | SFGAO_LINK,
                      SFGAO_FOLDER | SFGAO_HASSUBFOLDER},
        AttributeCase{"LinksInACircle", "ping", SFGAO_FILESYSTEM | SFGAO_LINK,
                      SFGAO_FOLDER | SFGAO_HASSUBFOLDER},
        AttributeCase{"HiddenFile", ".secret", SFGAO_FILESYSTEM | SFGAO_GHOSTED, SFGAO_FOLDER},
        AttributeCase{"HiddenFolder", ".cache", SFGAO_FOLDER | SFGAO_GHOSTED, SFGAO_LINK}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// A failed question reads as "not ghosted", because AttributesOf then returns 0.
bool Ghosted(IShellFolder* folder, LPCITEMIDLIST pidl) {
  return (AttributesOf(folder, pidl, SFGAO_GHOSTED) & SFGAO_GHOSTED) != 0;
}

TEST_F(FsFolderTest, HiddenListIsFollowedByEveryListingAndQuestion) {
  MakeDir("shown");
  MakeDir("listed");
  MakeFile("note");
  MakeFile(".hidden", "listed\nnote\n");
  auto folder = Folder();
  EXPECT_EQ(ListNames(folder.Get(), SHCONTF_FOLDERS), std::vector<std::string>{"shown"});
  // With hidden items included both folders come back, and only "listed" may be ghosted. The file
  // "note" is left out because files were not asked for.
  for (const shellns::OwnedList& p : List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN)) {
    const std::string name = DisplayName(folder.Get(), p.get(), SHGDN_NORMAL);
    EXPECT_EQ(Ghosted(folder.Get(), p.get()), name == "listed") << name;
  }
  // A file the folders-only listing passed over is still hidden when asked.
  EXPECT_TRUE(Ghosted(folder.Get(), Parse(folder.Get(), u"note").get()));
  // The list is rewritten while the same folder object lives on, so its next listing has to read
  // .hidden again: now "shown" drops out and "listed" appears.
  MakeFile(".hidden", "shown\n");
  EXPECT_EQ(ListNames(folder.Get(), SHCONTF_FOLDERS), std::vector<std::string>{"listed"});
}

// Whether a folder holds anything is asked by taking its first entry; more
// listed names than one read brings must not end the listing early.
TEST_F(FsFolderTest, FirstEntryIsOneTheHiddenListLeavesShown) {
  for (const int listed : {1, 300}) {
    const std::string sub = "sub" + std::to_string(listed);
    MakeDir(sub);
    std::string list;
    for (int i = 0; i < listed; ++i) {
      MakeDir(sub + "/h" + std::to_string(i));
      list += "h" + std::to_string(i) + "\n";
    }
    MakeFile(sub + "/.hidden", list);
    // At first every sub-folder is named in .hidden, so the listing must be empty. Then one
    // unlisted folder is added and must be found, even among 300 hidden ones.
    for (const bool shown : {false, true}) {
      if (shown) MakeDir(sub + "/shown");
      // A new object each round makes the answer come from the disk as it is now, not from the
      // round before.
      auto folder = shellns::CreateFsFolder(Path(sub), "C:\\" + sub);
      EXPECT_EQ(ListNames(folder.Get(), SHCONTF_FOLDERS),
                shown ? std::vector<std::string>{"shown"} : std::vector<std::string>{})
          << listed;
    }
  }
}

TEST_F(FsFolderTest, SeveralItemsShareTheirCommonAttributes) {
  MakeFile("a");
  MakeDir("d");
  auto folder = Folder();
  shellns::OwnedList a = Parse(folder.Get(), u"a"), d = Parse(folder.Get(), u"d");
  LPCITEMIDLIST both[] = {a.get(), d.get()};
  SFGAOF inout = kListingMask;
  ASSERT_EQ(folder->GetAttributesOf(2, both, &inout), S_OK);
  // Only bits that both items have survive: "a" is no folder, so SFGAO_FOLDER drops out, while
  // SFGAO_FILESYSTEM holds for both and stays.
  EXPECT_EQ(inout & SFGAO_FOLDER, 0u);
  EXPECT_NE(inout & SFGAO_FILESYSTEM, 0u);
}

TEST_F(FsFolderTest, ItemsDeeperDownAreAskedOfTheirOwnFolder) {
  MakeDir("sub");
  MakeDir("sub/inner");
  MakeDir("sub/inner/leaf");
  auto folder = Folder();
  // This item has two levels, sub and then inner, yet is asked of the top folder. The answer must
  // describe inner, which holds leaf and so has a sub-folder.
  shellns::OwnedList deep = Parse(folder.Get(), u"sub\\inner");
  ASSERT_TRUE(deep.get());
  const SFGAOF a = AttributesOf(folder.Get(), deep.get(), kListingMask);
  EXPECT_NE(a & SFGAO_FOLDER, 0u);
  EXPECT_NE(a & SFGAO_HASSUBFOLDER, 0u);
}

TEST_F(FsFolderTest, ItemThatVanishedAfterListingFailsValidation) {
  MakeFile("doomed");
  MakeFile("stays");
  auto folder = Folder();
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 2u);
  // Deleting after the listing leaves the folder object holding an item whose file is gone.
  ASSERT_EQ(unlink(Path("doomed").c_str()), 0);
  for (const shellns::OwnedList& p : items) {
    const bool doomed = DisplayName(folder.Get(), p.get(), SHGDN_NORMAL) == "doomed";
    HRESULT hr;
    // The mask includes SFGAO_VALIDATE, which is what makes the folder notice the loss. Only hr
    // matters here, so the returned bits are dropped.
    AttributesOf(folder.Get(), p.get(), kListingMask, &hr);
    EXPECT_EQ(hr, doomed ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK);
    // Once found gone, it stays gone without VALIDATE too.
    AttributesOf(folder.Get(), p.get(), SFGAO_FILESYSTEM, &hr);
    EXPECT_EQ(hr, doomed ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK);
  }
}

TEST_F(FsFolderTest, FolderReplacedByFileIsAFileAtTheNextListing) {
  MakeDir("thing");
  auto folder = Folder();
  List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  ASSERT_EQ(rmdir(Path("thing").c_str()), 0);
  MakeFile("thing");
  // The same object lists again after the swap. It must not reuse the kind it saw first, so the
  // item now carries 0x21 and no SFGAO_FOLDER.
  std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].get()->mkid.abID[0], 0x21);
  EXPECT_EQ(AttributesOf(folder.Get(), items[0].get(), kListingMask) & SFGAO_FOLDER, 0u);
}

TEST_F(FsFolderTest, NonFileSystemItemsAreRefused) {
  auto folder = Folder();
  // Hand-built item lists: a two-byte little-endian size that counts itself, the data, then a zero
  // size as the end. In escaping, 5 is two size bytes, the type byte and two dots. The first has a
  // type byte that is neither 0x20 nor 0x21, and the other two carry names that are not a plain
  // entry of this folder.
  const BYTE computer[] = {3, 0, 0x01, 0, 0};
  const BYTE escaping[] = {5, 0, 0x20, '.', '.', 0, 0};
  const BYTE slashed[] = {6, 0, 0x21, 'a', '/', 'b', 0, 0};
  for (const BYTE* bytes : {computer, escaping, slashed}) {
    HRESULT hr;
    AttributesOf(folder.Get(), reinterpret_cast<LPCITEMIDLIST>(bytes), kListingMask, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
  }
}

}  // namespace
}  // namespace fstest
