/*
 * Checks that image lists share no state: icon indexes and overlays belong to the list they were
 * asked from.
 */
#include "winapi/image_list.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageListTest, EachListKeepsItsOwnIconsAndOverlays) {
  static constexpr const char* oneOverlay[] = {"emblem-important"};
  HIMAGELIST first = ImageList_Create(oneOverlay);
  HIMAGELIST second = ImageList_Create({});
  ASSERT_NE(first, second);
  // Looking up a new name adds it and yields the next index, so the order of these calls matters:
  // "computer" becomes 1 here but 0 in the second list.
  EXPECT_EQ(ImageList_IndexOfIcon(first, "folder"), 0);
  EXPECT_EQ(ImageList_IndexOfIcon(first, "computer"), 1);
  EXPECT_EQ(ImageList_IndexOfIcon(second, "computer"), 0);
  EXPECT_EQ(ImageList_GetImageCount(first), 2);
  EXPECT_EQ(ImageList_GetImageCount(second), 1);

  const ImageListIcon kept = ImageList_KeepIcon(first, "computer");
  EXPECT_EQ(kept.index, 1);
  EXPECT_EQ(kept.name, ImageList_GetIconName(first, 1)) << "one kept copy of a name";
  EXPECT_EQ(ImageList_KeepIcon(first, "").index, -1);

  EXPECT_EQ(ImageList_GetOverlayCount(first), 1);
  EXPECT_STREQ(ImageList_GetOverlayIconName(first, 0), "emblem-important");
  EXPECT_EQ(ImageList_GetOverlayCount(second), 0);
  // Without overlays the name is null, not an empty string.
  EXPECT_EQ(ImageList_GetOverlayIconName(second, 0), nullptr);
}

}  // namespace
