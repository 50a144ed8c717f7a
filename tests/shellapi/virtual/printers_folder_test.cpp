/*
 * Runs the printers folder against a fake CUPS server, and once without one, to check its items,
 * their order and their attributes. Each server entry becomes an item that can't be opened as a
 * folder and has no path.
 */
#include <gtest/gtest.h>

#include "fixtures/fake_print_server.h"
#include "fixtures/xdg_home_fixture.h"

namespace {

using PrintersFolderTest = XdgHomeFixture;

TEST_F(PrintersFolderTest, DefaultPrinterFirstThenByName) {
  FakePrintServer server({{"zeta", "", ""}, {"alpha", "", ""}, {"office", "", ""}}, "office");
  // Set before the folder is listed, since CUPS_SERVER tells the CUPS client which server to ask.
  SetEnv("CUPS_SERVER", server.Address());
  auto printers = Folder(CSIDL_PRINTERS);
  EXPECT_TRUE(List(printers.Get(), SHCONTF_FOLDERS).empty());
  auto items = List(printers.Get(), SHCONTF_NONFOLDERS);
  std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
    return printers->CompareIDs(0, a.get(), b.get()) == SHELL_COMPARE_BEFORE;
  });
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(Name(printers.Get(), item.get(), 0));
  // Guards begin() + 3 below, which would run past the end of a shorter list.
  ASSERT_GE(names.size(), 3u);
  // office leads as the default printer although alpha sorts before it; the others follow by name.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"office", "alpha", "zeta"}));
  EXPECT_EQ(printers->CompareIDs(0, items[1].get(), items[0].get()), 1);
  EXPECT_EQ(printers->CompareIDs(0, items[0].get(), items[0].get()), 0);

  auto place = Locate(CSIDL_PRINTERS);
  shellns::OwnedList office(shellns::JoinItems(place.get(), items[0].get()));
  EXPECT_EQ(Name(office.get()), "office");
  EXPECT_EQ(Icon(office.get()), "printer");
  EXPECT_EQ(Attributes(Desktop().Get(), office.get()), 0u);
  EXPECT_EQ(PathOf(office.get()), "(none:)");
}

TEST_F(PrintersFolderTest, NoServerIsAnEmptyFolder) {
  auto printers = Folder(CSIDL_PRINTERS);
  EXPECT_TRUE(List(printers.Get(), kAll).empty());
}

}  // namespace
