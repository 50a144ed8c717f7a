/*
 * Checks that the shell's global entry points pass their work to whichever namespace provider is
 * set. The fixture installs a mock provider whose desktop is a mock folder, and each test calls an
 * SH function and compares the answer with what the mock gave. Failure cases matter as much:
 * output pointers and buffers must come back cleared. The provider is global state, so the fixture
 * takes it out again after each test.
 */
#include "shellapi/namespace_provider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/leak_check.h"
#include "items/shell_text.h"
#include "shellapi/image_list.h"
#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

namespace {

using ::testing::_;
using ::testing::Return;

// The tests use it only for its identity: a desktop pointer equal to this object shows that the
// provider was asked.
class FakeFolder : public ComObject<IShellFolder> {
 public:
  MOCK_METHOD(HRESULT, ParseDisplayName, (HWND, IBindCtx*, LPWSTR, ULONG*, LPITEMIDLIST*, ULONG*),
              (override));
  MOCK_METHOD(HRESULT, EnumObjects, (HWND, SHCONTF, IEnumIDList**), (override));
  MOCK_METHOD(HRESULT, BindToObject, (LPCITEMIDLIST, IBindCtx*, REFIID, void**), (override));
  MOCK_METHOD(HRESULT, CompareIDs, (LPARAM, LPCITEMIDLIST, LPCITEMIDLIST), (override));
  MOCK_METHOD(HRESULT, GetAttributesOf, (UINT, LPCITEMIDLIST*, SFGAOF*), (override));
  MOCK_METHOD(HRESULT, GetUIObjectOf, (HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void**),
              (override));
  MOCK_METHOD(HRESULT, GetDisplayNameOf, (LPCITEMIDLIST, SHGDNF, STRRET*), (override));
  MOCK_METHOD(HRESULT, SetNameOf, (HWND, LPCITEMIDLIST, LPCWSTR, SHGDNF, LPITEMIDLIST*),
              (override));
};

class FakeNamespace : public INamespaceProvider {
 public:
  MOCK_METHOD(HRESULT, GetDesktopFolder, (IShellFolder**), (override));
  MOCK_METHOD(HRESULT, GetSpecialFolderLocation, (HWND, int, LPITEMIDLIST*), (override));
  MOCK_METHOD(BOOL, GetPathFromIDList, (LPCITEMIDLIST, LPSTR), (override));
  MOCK_METHOD(const char*, GetIconName, (LPCITEMIDLIST, bool), (override));
};

// Sets the provider in the constructor, so a test can add expectations to ns_ before its first
// shell call.
class NamespaceProviderTest : public LeakCheckedTest {
 protected:
  NamespaceProviderTest() {
    ON_CALL(ns_, GetDesktopFolder(_)).WillByDefault([this](IShellFolder** out) {
      // The caller receives a reference of its own, which its ComPtr releases; without this the
      // fixture's reference would be used up.
      folder_->AddRef();
      *out = folder_;
      return S_OK;
    });
    SHSetNamespaceProvider(&ns_);
  }
  // The provider goes first, since ns_ dies with the fixture and the shell must not keep pointing
  // at it. The folder is released before the base class's teardown runs.
  void TearDown() override {
    SHSetNamespaceProvider(nullptr);
    folder_->Release();
    LeakCheckedTest::TearDown();
  }

  FakeFolder* folder_ = new FakeFolder;
  ::testing::NiceMock<FakeNamespace> ns_;
  // A zeroed ITEMIDLIST is just the terminator: the empty list, which stands for the desktop
  // itself.
  const ITEMIDLIST empty_{};
};

TEST_F(NamespaceProviderTest, EntryPointsAnswerFromTheProvider) {
  ComPtr<IShellFolder> desktop;
  ASSERT_EQ(SHGetDesktopFolder(desktop.Put()), S_OK);
  EXPECT_EQ(desktop.Get(), folder_);

  EXPECT_CALL(ns_, GetSpecialFolderLocation(_, CSIDL_PRINTERS, _)).WillOnce(Return(E_FAIL));
  // The mock fails without touching the output, so a null pointer afterwards shows that the entry
  // point cleared it.
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &pidl), E_FAIL);
  EXPECT_EQ(pidl, nullptr);

  // Matching on the address shows that the list is handed on as it is, not as a copy.
  EXPECT_CALL(ns_, GetPathFromIDList(&empty_, _)).WillOnce([](LPCITEMIDLIST, LPSTR path) {
    std::strcpy(path, "C:\\x");
    return TRUE;
  });
  char path[MAX_PATH + 1] = "junk";
  EXPECT_TRUE(SHGetPathFromIDListA(&empty_, path));
  EXPECT_STREQ(path, "C:\\x");
}

// The provider writes "half" and then fails; the caller must see neither that text nor its own
// "junk".
TEST_F(NamespaceProviderTest, FailedPathLeavesAnEmptyBuffer) {
  EXPECT_CALL(ns_, GetPathFromIDList(_, _)).WillOnce([](LPCITEMIDLIST, LPSTR path) {
    std::strcpy(path, "half");
    return FALSE;
  });
  char path[MAX_PATH + 1] = "junk";
  EXPECT_FALSE(SHGetPathFromIDListA(&empty_, path));
  EXPECT_STREQ(path, "");
}

// Follows a name through the system image list: the provider's name becomes an index in
// info.iIcon, and looking that index up must give the name back. SHGFI_OPENICON is what turns the
// provider's second argument to true.
TEST_F(NamespaceProviderTest, FileInfoIconsComeFromTheProvidersNames) {
  EXPECT_CALL(ns_, GetIconName(&empty_, false)).WillRepeatedly(Return("test-closed"));
  EXPECT_CALL(ns_, GetIconName(&empty_, true)).WillRepeatedly(Return("test-open"));
  SHFILEINFOA info{};
  // With SHGFI_PIDL the first parameter is read as an item list although its type is a string
  // pointer.
  const auto pidl = reinterpret_cast<LPCSTR>(&empty_);
  const DWORD_PTR list = SHGetFileInfoA(pidl, 0, &info, sizeof info,
                                        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  EXPECT_EQ(list, reinterpret_cast<DWORD_PTR>(SystemImageList()));
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), info.iIcon), "test-closed");
  SHGetFileInfoA(pidl, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_OPENICON);
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), info.iIcon), "test-open");
}

TEST_F(NamespaceProviderTest, FileInfoFailsWithoutAnIconOrARecordBigEnough) {
  // WillRepeatedly also allows no call at all, so the test does not demand that the provider is
  // asked before a refusal.
  EXPECT_CALL(ns_, GetIconName(_, _)).WillRepeatedly(Return(nullptr));
  SHFILEINFOA info{};
  const auto pidl = reinterpret_cast<LPCSTR>(&empty_);
  EXPECT_EQ(SHGetFileInfoA(pidl, 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX), 0u);
  EXPECT_EQ(SHGetFileInfoA(pidl, 0, &info, sizeof info - 1, SHGFI_PIDL | SHGFI_SYSICONINDEX), 0u);
}

TEST_F(NamespaceProviderTest, NullBringsBackTheRealNamespace) {
  SHSetNamespaceProvider(nullptr);
  ComPtr<IShellFolder> desktop;
  ASSERT_EQ(SHGetDesktopFolder(desktop.Put()), S_OK);
  EXPECT_NE(desktop.Get(), folder_);
  STRRET name{};
  // The empty list names the folder it is given to, so the real desktop answers with its own name.
  ASSERT_EQ(desktop->GetDisplayNameOf(&empty_, SHGDN_NORMAL, &name), S_OK);
  EXPECT_EQ(shellns::TakeStrRet(&name, &empty_), "Desktop");
}

}  // namespace
