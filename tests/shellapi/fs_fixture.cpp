/*
 * Gives each test a fresh temporary folder, fills it through plain POSIX calls and reads it back
 * through IShellFolder. SetUp records the live allocator blocks and COM objects before the folder
 * is made, and TearDown compares them once it is gone, so a test has to let go of its lists and
 * folders before its body ends. Item lists travel as Pidl, which frees them, and display names
 * pass through TakeStrRet.
 */
#include "fs_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utf_conversions.h"

namespace fstest {
namespace {

IMalloc* Malloc() {
  IMalloc* m = nullptr;
  SHGetMalloc(&m);
  return m;
}

std::string TakeStrRet(LPCITEMIDLIST pidl, STRRET& s) {
  switch (s.uType) {
    case STRRET_CSTR:
      return s.cStr;
    // The offset counts bytes from the start of the item list, so the list must still be alive
    // here.
    case STRRET_OFFSET:
      return reinterpret_cast<const char*>(pidl) + s.uOffset;
    case STRRET_WSTR: {
      auto text = shellns::Utf16ToUtf8(s.pOleStr);
      // The text is already copied to UTF-8, so the wide string is freed here whether or not it
      // converted.
      Malloc()->Free(s.pOleStr);
      return text.value_or("<broken UTF-16>");
    }
  }
  return "<unknown STRRET>";
}

}  // namespace

Pidl::~Pidl() { Malloc()->Free(p_); }

LPITEMIDLIST* Pidl::Put() {
  // Nulls p_ before handing out its address, so a callee that writes nothing leaves an empty Pidl
  // and not a dangling one.
  Malloc()->Free(std::exchange(p_, nullptr));
  return &p_;
}

void FsFolderTest::SetUp() {
  blocks_ = ShellMallocLiveBlocks();
  objects_ = ComObjectsAlive();
  dir_.emplace("fsfolder");
  root_ = dir_->path();
}

void FsFolderTest::TearDown() {
  dir_.reset();
  EXPECT_EQ(ShellMallocLiveBlocks(), blocks_) << "item lists or strings were not freed";
  EXPECT_EQ(ComObjectsAlive(), objects_) << "objects were not released";
}

void FsFolderTest::MakeFile(const std::string& rel, const std::string& content) {
  const int fd = open(Path(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << rel;
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
}

void FsFolderTest::MakeDir(const std::string& rel) {
  ASSERT_EQ(mkdir(Path(rel).c_str(), 0755), 0) << rel;
}

void FsFolderTest::MakeLink(const std::string& rel, const std::string& target) {
  ASSERT_EQ(symlink(target.c_str(), Path(rel).c_str()), 0) << rel;
}

ComPtr<shellns::NamespaceFolder> FsFolderTest::Folder() const {
  return shellns::CreateFsFolder(root_, "C:\\fixture");
}

std::vector<Pidl> FsFolderTest::List(IShellFolder* folder, SHCONTF flags) const {
  std::vector<Pidl> items;
  ComPtr<IEnumIDList> e;
  EXPECT_EQ(folder->EnumObjects(nullptr, flags, e.Put()), S_OK);
  if (!e) return items;
  for (;;) {
    LPITEMIDLIST p = nullptr;
    ULONG got = 0;
    // Any result but S_OK ends the listing, and then no item may have been counted.
    if (e->Next(1, &p, &got) != S_OK) {
      EXPECT_EQ(got, 0u);
      break;
    }
    items.emplace_back(p);
  }
  return items;
}

std::vector<std::string> FsFolderTest::ListNames(IShellFolder* folder, SHCONTF flags) const {
  std::vector<std::string> names;
  for (const Pidl& p : List(folder, flags)) {
    names.push_back(DisplayName(folder, p.get(), SHGDN_NORMAL));
  }
  return names;
}

std::string FsFolderTest::DisplayName(IShellFolder* folder, LPCITEMIDLIST pidl, SHGDNF flags) {
  STRRET s;
  const HRESULT hr = folder->GetDisplayNameOf(pidl, flags, &s);
  if (FAILED(hr)) return "<failed>";
  return TakeStrRet(pidl, s);
}

Pidl FsFolderTest::Parse(IShellFolder* folder, const std::u16string& path, HRESULT* hr) {
  // ParseDisplayName takes a mutable buffer, hence the copy.
  std::u16string text = path;
  Pidl pidl;
  const HRESULT result =
      folder->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, pidl.Put(), nullptr);
  if (hr != nullptr) *hr = result;
  return pidl;
}

std::u16string FsFolderTest::Wide(const std::string& utf8) {
  return shellns::Utf8ToUtf16(utf8).value_or(u"<broken UTF-8>");
}

}  // namespace fstest
