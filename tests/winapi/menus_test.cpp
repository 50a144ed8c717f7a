/*
 * Exercises the menu functions on real handles: addressing items by position and by command, item
 * states, ownership of submenus and the answers to bad handles. A shared fixture counts living
 * menus and COM objects around each test, so a test must destroy what it creates, directly or
 * through an owning menu. Refused calls are tested as much as successful ones, since they must
 * report failure and leave nothing behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/menu.h"
#include "winapi/unknown.h"

namespace {

class MenusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(MenusAlive(), menus_) << "menus not destroyed";
    EXPECT_EQ(ComObjectsAlive(), objects_) << "counted references not given back";
  }
  static std::uintptr_t AsId(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

 private:
  // Taken when the fixture is constructed, before the test body runs. TearDown compares with these
  // values rather than with zero, so what was alive earlier does not count.
  int menus_ = MenusAlive();
  long objects_ = ComObjectsAlive();
};

TEST_F(MenusTest, ItemsByPositionAndByCommand) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 10, "Open"));
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 30, "Delete"));
  // The order grows from 10, 30 to 5, 10, 30; then 20 goes in before command 30. Position 99 lies
  // past the end and appends, and the separator drops its text.
  ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 5, "First"));
  ASSERT_TRUE(InsertMenuA(menu, 30, MF_BYCOMMAND | MF_STRING, 20, "Before delete"));
  ASSERT_TRUE(InsertMenuA(menu, 99, MF_BYPOSITION | MF_SEPARATOR, 0, "ignored"));
  EXPECT_FALSE(InsertMenuA(menu, 77, MF_BYCOMMAND | MF_STRING, 1, "no such command"));

  const std::pair<UINT, const char*> expected[] = {
      {5, "First"}, {10, "Open"}, {20, "Before delete"}, {30, "Delete"}, {0, ""}};
  ASSERT_EQ(GetMenuItemCount(menu), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GetMenuItemID(menu, i), expected[i].first) << i;
    EXPECT_EQ(GetMenuText(menu, i), expected[i].second) << i;
  }
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(menu, 5), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuText(menu, -1), "");
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(MenusTest, StatesOfItems) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_GRAYED | MF_CHECKED, 1, "Gray");
  AppendMenuA(menu, MF_DEFAULT, 2, "Default");
  // The number 1 means "Gray" as a command but "Default" as a position.
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_DEFAULT));
  EXPECT_EQ(GetMenuState(menu, 9, MF_BYCOMMAND), static_cast<UINT>(-1));
  DestroyMenu(menu);
}

TEST_F(MenusTest, SubmenusAreOwnedAndFoundByCommand) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 41, "Inner");
  AppendMenuA(sub, MF_STRING, 42, "Inner 2");
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, AsId(sub), "Send to"));
  EXPECT_EQ(GetSubMenu(menu, 0), sub);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
  // For a submenu the state carries its number of items above the low byte: two items give 2 << 8,
  // joined with the flags.
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  // By command, the search goes into submenus.
  ASSERT_TRUE(InsertMenuA(menu, 42, MF_BYCOMMAND, 43, "Inner 1.5"));
  // The call named the outer menu, but the new item landed in the submenu, just before command 42.
  EXPECT_EQ(GetMenuText(sub, 1), "Inner 1.5");
  EXPECT_EQ(GetMenuState(menu, 43, MF_BYCOMMAND), MF_STRING);
  EXPECT_TRUE(DestroyMenu(menu));  // takes the submenu with it
  EXPECT_FALSE(DestroyMenu(sub));
}

TEST_F(MenusTest, ASubmenuHasOneOwnerAndNoMenuHoldsItself) {
  HMENU a = CreatePopupMenu();
  HMENU b = CreatePopupMenu();
  HMENU c = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(a, MF_POPUP, AsId(b), "b"));
  // A second owner would destroy the submenu twice; the two calls below would close a loop of
  // menus.
  EXPECT_FALSE(AppendMenuA(c, MF_POPUP, AsId(b), "b again"));
  EXPECT_FALSE(AppendMenuA(a, MF_POPUP, AsId(a), "itself"));
  EXPECT_FALSE(AppendMenuA(b, MF_POPUP, AsId(a), "its owner"));
  // Destroying a submenu on its own takes it out of its owner.
  EXPECT_TRUE(DestroyMenu(b));
  EXPECT_EQ(GetMenuItemCount(a), 0);
  DestroyMenu(a);
  DestroyMenu(c);
}

TEST_F(MenusTest, StaleAndForeignHandlesFail) {
  HMENU menu = CreatePopupMenu();
  DestroyMenu(menu);
  int not_a_menu = 0;
  HMENU foreign = reinterpret_cast<HMENU>(&not_a_menu);
  // Three kinds of bad handle: one already destroyed, one pointing at something that is no menu,
  // and null. Each function must answer with its own failure value.
  for (HMENU bad : {menu, foreign, static_cast<HMENU>(nullptr)}) {
    EXPECT_FALSE(DestroyMenu(bad));
    EXPECT_FALSE(AppendMenuA(bad, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(bad), -1);
    EXPECT_EQ(GetMenuItemID(bad, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(bad, 0, MF_BYPOSITION), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
    EXPECT_EQ(GetMenuText(bad, 0), "");
  }
  HMENU live = CreatePopupMenu();
  // A bad submenu handle is refused even though the menu that would take it is alive.
  EXPECT_FALSE(AppendMenuA(live, MF_POPUP, reinterpret_cast<std::uintptr_t>(foreign), "x"));
  DestroyMenu(live);
}

}  // namespace
