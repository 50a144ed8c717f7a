/*
 * Checks the system image list as a two-way table between icon names and indexes, with the overlay
 * emblems in a numbering of their own. Handles, names and indexes it does not know must give -1, 0
 * or null. The base class compares allocator blocks and live objects after each test.
 */
#include "shellapi/image_list.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/leak_check.h"

namespace {

using ImageListTest = LeakCheckedTest;

TEST_F(ImageListTest, NamesAndIndexesAreStable) {
  HIMAGELIST list = SystemImageList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(SystemImageList(), list);
  const int folder = ImageList_IndexOfIcon(list, "folder");
  const int computer = ImageList_IndexOfIcon(list, "computer");
  ASSERT_GE(folder, 0);
  EXPECT_NE(folder, computer);
  EXPECT_EQ(ImageList_IndexOfIcon(list, "folder"), folder);
  EXPECT_STREQ(ImageList_GetIconName(list, folder), "folder");
  EXPECT_STREQ(ImageList_GetIconName(list, computer), "computer");
  // Valid indexes run from 0 to count - 1, so count itself is the first one without a name.
  const int count = ImageList_GetImageCount(list);
  EXPECT_GT(count, computer);
  EXPECT_EQ(ImageList_GetIconName(list, count), nullptr);
  EXPECT_EQ(ImageList_GetIconName(list, -1), nullptr);
}

TEST_F(ImageListTest, RefusesEmptyNamesAndForeignHandles) {
  HIMAGELIST list = SystemImageList();
  EXPECT_EQ(ImageList_IndexOfIcon(list, nullptr), -1);
  EXPECT_EQ(ImageList_IndexOfIcon(list, ""), -1);
  // The address of an int is not null and yet no image list, so a null check alone would not
  // refuse it.
  int not_a_list = 0;
  HIMAGELIST foreign = reinterpret_cast<HIMAGELIST>(&not_a_list);
  EXPECT_EQ(ImageList_IndexOfIcon(foreign, "folder"), -1);
  EXPECT_EQ(ImageList_GetImageCount(foreign), 0);
  EXPECT_EQ(ImageList_GetIconName(nullptr, 0), nullptr);
  EXPECT_EQ(ImageList_GetOverlayCount(foreign), 0);
}

TEST_F(ImageListTest, OverlaysAreTheSharedAndLinkEmblems) {
  HIMAGELIST list = SystemImageList();
  ASSERT_EQ(ImageList_GetOverlayCount(list), 2);
  EXPECT_STREQ(ImageList_GetOverlayIconName(list, 0), "emblem-shared");
  EXPECT_STREQ(ImageList_GetOverlayIconName(list, 1), "emblem-symbolic-link");
  EXPECT_EQ(ImageList_GetOverlayIconName(list, 2), nullptr);
}

}  // namespace
