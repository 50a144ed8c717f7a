// Changes that arrive while a listing of the same folder is half read: the
// listing ends soundly and the message still comes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "notify/notify_fixture.h"

namespace {

class ListingWhileChanging : public NotifyFixture {};

TEST_F(ListingWhileChanging, TheListingEndsSoundlyAndTheMessageComes) {
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) MakeFile("busy/old" + std::to_string(i));
  const shellns::OwnedList pidl = Parse("C:\\busy");
  ASSERT_TRUE(pidl);
  const ULONG id = Register(pidl.get());
  ASSERT_NE(id, 0u);
  ComPtr<IShellFolder> folder;
  ASSERT_EQ(Desktop()->BindToObject(pidl.get(), nullptr, IID_IShellFolder, folder.PutVoid()), S_OK);

  std::map<std::string, int> listed;
  {
    ComPtr<IEnumIDList> items;
    ASSERT_EQ(folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, items.Put()), S_OK);
    LPITEMIDLIST item = nullptr;
    for (int i = 0; i < 50 && items->Next(1, &item, nullptr) == S_OK; ++i) {
      shellns::OwnedList owned(item);
      ++listed[Name(folder.Get(), item, SHGDN_INFOLDER)];
    }
    // Half read: files come and go behind it.
    for (int i = 0; i < 100; ++i) MakeFile("busy/new" + std::to_string(i));
    for (int i = kFiles - 50; i < kFiles; ++i) unlink(Host("busy/old" + std::to_string(i)).c_str());
    while (items->Next(1, &item, nullptr) == S_OK) {
      shellns::OwnedList owned(item);
      ++listed[Name(folder.Get(), item, SHGDN_INFOLDER)];
    }
  }
  // Each name once; every file there all along is among them.
  for (const auto& [name, times] : listed) EXPECT_EQ(times, 1) << name;
  for (int i = 0; i < kFiles - 50; ++i) {
    EXPECT_EQ(listed.count("old" + std::to_string(i)), 1u) << i;
  }

  const std::vector<Posted> posted = services_.Wait(1);
  ASSERT_GE(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, id);
  EXPECT_EQ(posted[0].kinds & (SHCNE_CREATE | SHCNE_DELETE), SHCNE_CREATE | SHCNE_DELETE);
  // The listing the message asks for is the folder as it is.
  const std::vector<std::string> now = ListNames(folder.Get(), SHCONTF_NONFOLDERS);
  EXPECT_EQ(std::set<std::string>(now.begin(), now.end()).size(), now.size());
  EXPECT_EQ(now.size(), static_cast<std::size_t>(kFiles - 50 + 100));
}

}  // namespace
