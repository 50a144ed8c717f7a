/*
 * Checks the mapping from root choices to CSIDL numbers, with the desktop's 0 as the answer to
 * values out of range.
 */
#include "shell/pidls.h"

#include <gtest/gtest.h>

namespace {

TEST(PidlsToCsidl, MapsEveryRootInOrder) {
  const int expected[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21, -1};
  // The table is indexed by enum value, so its order must follow TPidls.
  for (int i = 0; i <= PIDL_USERDEFINED; ++i) {
    EXPECT_EQ(PidlsToCsidl(static_cast<TPidls>(i)), expected[i]) << i;
  }
  EXPECT_EQ(PidlsToCsidl(PIDL_TEMPLATES), 21);
}

TEST(PidlsToCsidl, ValuesOutsideTheRangeGiveTheDesktop) {
  EXPECT_EQ(PidlsToCsidl(static_cast<TPidls>(18)), 0);
  EXPECT_EQ(PidlsToCsidl(static_cast<TPidls>(-1)), 0);
}

}  // namespace
