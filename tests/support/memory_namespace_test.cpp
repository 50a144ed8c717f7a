/*
 * Drives an in-memory shell folder tree through the COM calls a shell client would make: listing,
 * naming, binding, comparing, parsing and renaming. The fixture puts one small folder under the
 * root, and tests reach it through its own folder object, through the desktop or through the
 * installed entry points. Two helpers turn folder answers into plain strings, with failures as
 * text, so that a whole listing is checked in one comparison. Item lists and wide names are blocks
 * of the shell allocator, so the fixture compares the count of live blocks before and after a
 * test.
 */
#include "memory_namespace.h"

#include <gtest/gtest.h>

#include "shellapi/image_list.h"
#include "shellapi/shell.h"
#include "vcl/sysutils.h"

namespace {

// Reads a STRRET the way a careful caller does.
std::string NameOf(IShellFolder* folder, LPCITEMIDLIST pidl, SHGDNF flags = SHGDN_NORMAL) {
  STRRET s{};
  if (FAILED(folder->GetDisplayNameOf(pidl, flags, &s))) return "(failed)";
  // The other kinds point into the item list or fill a buffer inside the STRRET, so there is no
  // block to free on this way out.
  if (s.uType != STRRET_WSTR) return "(other kind)";
  std::string name = Utf16ToUtf8(s.pOleStr);
  // The wide name belongs to the caller and goes back through the shell's allocator, after its
  // text has been copied.
  ComPtr<IMalloc> malloc;
  SHGetMalloc(malloc.Put());
  malloc->Free(s.pOleStr);
  return name;
}

// Names come in listing order. A folder that cannot be listed gives the single entry "(failed)",
// which keeps it apart from an empty folder's empty result.
std::vector<std::string> List(IShellFolder* folder, SHCONTF flags) {
  ComPtr<IEnumIDList> items;
  std::vector<std::string> names;
  if (folder->EnumObjects(nullptr, flags, items.Put()) != S_OK) return {"(failed)"};
  LPITEMIDLIST item = nullptr;
  while (items->Next(1, &item, nullptr) == S_OK) {
    // Next passes the item's block to the caller. Taking it over at once releases it each round,
    // before the variable is used for the next item.
    TOwnedPidl owned(item);
    names.push_back(NameOf(folder, item));
  }
  return names;
}

class MemoryNamespaceTest : public ::testing::Test {
 protected:
  MemoryNamespaceTest() {
    docs_ = ns_.Root().AddFolder("Docs").SetPath("C:\\Docs");
    docs_.AddFolder("Sub");
    docs_.AddFile("a.txt", 10, 100);
    docs_.AddFile(".secret").SetHidden();
  }
  // Runs before the members are destroyed, so a test must have released its blocks by the end of
  // its body; the namespace itself is still alive here.
  void TearDown() override { EXPECT_EQ(ShellMallocLiveBlocks(), liveAtStart_); }

  // Declared first so that the count is taken before the namespace is built.
  std::size_t liveAtStart_ = ShellMallocLiveBlocks();
  MemoryNamespace ns_;
  // Holds the root only until the constructor body replaces it with Docs. It has to follow ns_,
  // which its initializer uses.
  MemoryNode docs_ = ns_.Root();
};

using Names = std::vector<std::string>;

TEST_F(MemoryNamespaceTest, ListsByKindAndHiddenness) {
  auto folder = docs_.Folder();
  EXPECT_EQ(List(folder.Get(), SHCONTF_FOLDERS), Names({"Sub"}));
  EXPECT_EQ(List(folder.Get(), SHCONTF_NONFOLDERS), Names({"a.txt"}));
  EXPECT_EQ(List(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
            Names({"Sub", "a.txt", ".secret"}));
  // One EnumObjects call for each of the three listings above.
  EXPECT_EQ(ns_.Calls().EnumObjects, 3);
  // The folder object was made earlier, yet the failure set through the handle reaches it.
  docs_.FailEnum(E_ACCESSDENIED);
  EXPECT_EQ(List(folder.Get(), SHCONTF_FOLDERS), Names({"(failed)"}));
}

TEST_F(MemoryNamespaceTest, TheDesktopTakesListsOfSeveralItems) {
  auto desktop = ns_.Desktop();
  auto file = docs_.Child("a.txt").AbsolutePidl();
  auto sub = docs_.Child("Sub").AbsolutePidl();
  EXPECT_EQ(NameOf(desktop.Get(), file.get()), "a.txt");
  EXPECT_EQ(NameOf(desktop.Get(), file.get(), SHGDN_FORPARSING), "C:\\Docs\\a.txt");
  EXPECT_EQ(NameOf(desktop.Get(), ns_.Root().RelativePidl().get()), "Desktop");
  // The mask goes in as the question and comes back as the answer: of the two bits asked for, a
  // file keeps only SFGAO_FILESYSTEM.
  SFGAOF attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
  LPCITEMIDLIST items[] = {file.get()};
  ASSERT_EQ(desktop->GetAttributesOf(1, items, &attributes), S_OK);
  EXPECT_EQ(attributes, SFGAO_FILESYSTEM);
  ComPtr<IShellFolder> bound;
  ASSERT_EQ(desktop->BindToObject(sub.get(), nullptr, IID_IShellFolder, bound.PutVoid()), S_OK);
  EXPECT_EQ(List(bound.Get(), SHCONTF_FOLDERS), Names{});
  EXPECT_NE(desktop->BindToObject(file.get(), nullptr, IID_IShellFolder, bound.PutVoid()), S_OK);
  docs_.Child("Sub").FailBind();
  EXPECT_EQ(desktop->BindToObject(sub.get(), nullptr, IID_IShellFolder, bound.PutVoid()), E_FAIL);
  // Items compare at the level where their lists part.
  auto docs = docs_.AbsolutePidl();
  // Both lists start with Docs, so the second items decide, and the folder Sub goes before the
  // file a.txt. Below, Docs alone is the start of the file's list, and the shorter list goes
  // first.
  EXPECT_EQ(desktop->CompareIDs(0, sub.get(), file.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(desktop->CompareIDs(0, file.get(), sub.get()), 1);
  EXPECT_EQ(desktop->CompareIDs(0, docs.get(), file.get()), SHELL_COMPARE_BEFORE);
}

TEST_F(MemoryNamespaceTest, CompareAnswersTheShellsCodesOrWhatTheTestSays) {
  auto folder = docs_.Folder();
  auto sub = docs_.Child("Sub").RelativePidl();
  auto file = docs_.Child("a.txt").RelativePidl();
  EXPECT_EQ(folder->CompareIDs(0, sub.get(), file.get()), SHELL_COMPARE_BEFORE);
  EXPECT_EQ(folder->CompareIDs(0, file.get(), sub.get()), 1);
  EXPECT_EQ(folder->CompareIDs(0, file.get(), file.get()), 0);
  // The hook's return value replaces the usual answer, which it gets as its last argument: column
  // 1 gives 7, and column 0 passes through unchanged.
  ns_.OnCompare([](int column, MemoryNode, MemoryNode, HRESULT usual) {
    return column == 1 ? HRESULT{7} : usual;
  });
  EXPECT_EQ(folder->CompareIDs(1, sub.get(), file.get()), 7);
  EXPECT_EQ(folder->CompareIDs(0, sub.get(), file.get()), SHELL_COMPARE_BEFORE);
}

TEST_F(MemoryNamespaceTest, AnItemCanVanishBetweenListingAndAttributes) {
  // Next still hands the item out, but later calls that have to find it fail.
  docs_.Child("a.txt").VanishWhenListed();
  auto folder = docs_.Folder();
  ComPtr<IEnumIDList> items;
  ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, items.Put()), S_OK);
  LPITEMIDLIST item = nullptr;
  ASSERT_EQ(items->Next(1, &item, nullptr), S_OK);
  TOwnedPidl owned(item);
  SFGAOF attributes = SFGAO_FILESYSTEM;
  EXPECT_TRUE(FAILED(folder->GetAttributesOf(1, const_cast<LPCITEMIDLIST*>(&item), &attributes)));
  EXPECT_EQ(NameOf(folder.Get(), item), "(failed)");
}

TEST_F(MemoryNamespaceTest, HooksMayChangeTheFolderWhileItIsListed) {
  docs_.AddFile("b.txt");
  int calls = 0;
  // The listing is fixed when EnumObjects is called: Sub, a.txt, b.txt. While Sub is handed out,
  // a.txt is removed and therefore skipped without a call of the hook, and late.txt comes too late
  // to be seen. That leaves two calls, for Sub and b.txt.
  ns_.OnNext([&](MemoryNode folder, MemoryNode item) {
    ++calls;
    if (item.Name() == "Sub") {
      folder.Child("a.txt").Remove();  // not listed any more
      folder.AddFile("late.txt");      // listed next time
    }
  });
  EXPECT_EQ(List(docs_.Folder().Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
            Names({"Sub", "b.txt"}));
  EXPECT_EQ(calls, 2);
  ns_.OnNext(nullptr);
  EXPECT_EQ(List(docs_.Folder().Get(), SHCONTF_NONFOLDERS), Names({"b.txt", "late.txt"}));
}

TEST_F(MemoryNamespaceTest, RenamingGivesANewIdAndRefusesClashes) {
  auto folder = docs_.Folder();
  auto old_id = docs_.Child("a.txt").RelativePidl();
  LPITEMIDLIST new_id = nullptr;
  // Clashes are found without regard to case, so "SUB" collides with the folder Sub.
  EXPECT_EQ(folder->SetNameOf(nullptr, old_id.get(), u"SUB", SHGDN_NORMAL, &new_id),
            HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(folder->SetNameOf(nullptr, old_id.get(), u"x\\y", SHGDN_NORMAL, &new_id),
            HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
  ASSERT_EQ(folder->SetNameOf(nullptr, old_id.get(), u"b.txt", SHGDN_NORMAL, &new_id), S_OK);
  TOwnedPidl owned(new_id);
  EXPECT_EQ(NameOf(folder.Get(), new_id, SHGDN_FORPARSING), "C:\\Docs\\b.txt");
  // An item list carries the name it was made with, so the old one stops resolving after the
  // rename.
  EXPECT_EQ(NameOf(folder.Get(), old_id.get()), "(failed)");
  docs_.Child("b.txt").RefuseRename();
  EXPECT_EQ(folder->SetNameOf(nullptr, new_id, u"c.txt", SHGDN_NORMAL, nullptr), E_ACCESSDENIED);
}

TEST_F(MemoryNamespaceTest, ParsesPathsAndNames) {
  auto desktop = ns_.Desktop();
  // The full path, the same path in other case, and display names from the desktop down all lead
  // to one node.
  for (const char16_t* path : {u"C:\\Docs\\a.txt", u"c:\\docs\\A.TXT", u"Docs\\a.txt"}) {
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path), nullptr, &pidl,
                                        nullptr),
              S_OK);
    TOwnedPidl owned(pidl);
    EXPECT_EQ(ns_.Resolve(pidl), docs_.Child("a.txt"));
  }
  LPITEMIDLIST pidl = nullptr;
  EXPECT_TRUE(FAILED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(u"C:\\Gone"),
                                               nullptr, &pidl, nullptr)));
  EXPECT_EQ(pidl, nullptr);
}

TEST_F(MemoryNamespaceTest, InstalledItAnswersTheShellsEntryPoints) {
  ns_.SetSpecialFolder(CSIDL_PERSONAL, docs_);
  {
    auto installed = ns_.Install();
    ComPtr<IShellFolder> desktop;
    ASSERT_EQ(SHGetDesktopFolder(desktop.Put()), S_OK);
    // Forgets calls made so far, so that the count of 1 below is the listing's alone.
    ns_.ResetCalls();
    EXPECT_EQ(List(desktop.Get(), SHCONTF_FOLDERS), Names({"Docs"}));
    EXPECT_EQ(ns_.Calls().EnumObjects, 1);

    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &pidl), S_OK);
    TOwnedPidl owned(pidl);
    char path[MAX_PATH + 1];
    ASSERT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ(path, "C:\\Docs");
    // This failing call may overwrite pidl; the list from before stays with owned, which is what
    // the icon query uses.
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_FONTS, &pidl)));

    docs_.SetIcon("folder-documents");
    SHFILEINFOA info{};
    // With SHGFI_PIDL the path argument is really an item list, hence the cast.
    ASSERT_NE(SHGetFileInfoA(reinterpret_cast<LPCSTR>(owned.get()), 0, &info, sizeof info,
                             SHGFI_PIDL | SHGFI_SYSICONINDEX),
              0u);
    EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), info.iIcon), "folder-documents");
  }
  ComPtr<IShellFolder> real;
  // The installation ended with the block above. Whatever desktop answers now, if one does,
  // listing it must not be counted in this namespace.
  ns_.ResetCalls();
  if (SHGetDesktopFolder(real.Put()) == S_OK) List(real.Get(), SHCONTF_FOLDERS);
  EXPECT_EQ(ns_.Calls().EnumObjects, 0);
}

// A folder object shares ownership of the state, so its nodes outlive the MemoryNamespace that
// made them.
TEST(MemoryNamespaceLifetime, FoldersMayOutliveTheirNamespace) {
  ComPtr<IShellFolder> folder;
  {
    MemoryNamespace ns;
    ns.Root().AddFolder("A");
    folder = ns.Desktop();
  }
  EXPECT_EQ(List(folder.Get(), SHCONTF_FOLDERS), Names({"A"}));
}

}  // namespace
