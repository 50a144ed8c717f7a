/*
 * Checks the parser for the kernel's mountinfo format, which turns text into a list of mount
 * points, types and sources. Text is passed in directly, so no real mounts are needed.
 */
#include "desktop/mount_table.h"

#include <gtest/gtest.h>

namespace {

using shellns::ParseMountInfo;

// The number of optional fields before the "-" varies from none to two here, so type and source
// must be counted from the separator. Octal escapes are decoded: \040 is a space, \134 a
// backslash, \011 a tab.
TEST(ParseMountInfo, ReadsFieldsAroundTheOptionalOnes) {
  auto mounts = ParseMountInfo(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:35 / /mnt/nas rw,relatime - nfs4 nas:/export rw,vers=4.2\n"
      "41 22 0:36 / /mnt/My\\040Share rw shared:5 master:2 - cifs //srv/My\\040Share rw\n"
      "42 22 0:37 / /mnt/back\\134slash\\011tab rw - fuse.sshfs me@host:/ rw\n");
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].mount_point, "/");
  EXPECT_EQ(mounts[0].fs_type, "ext4");
  EXPECT_EQ(mounts[1].mount_point, "/mnt/nas");
  EXPECT_EQ(mounts[1].fs_type, "nfs4");
  EXPECT_EQ(mounts[1].source, "nas:/export");
  EXPECT_EQ(mounts[2].mount_point, "/mnt/My Share");
  EXPECT_EQ(mounts[2].source, "//srv/My Share");
  EXPECT_EQ(mounts[3].mount_point, "/mnt/back\\slash\ttab");
}

// Of seven lines two survive. An escape that is short (\77) or above one byte (\400 is 256) stays
// as written, and the last line counts without a newline.
TEST(ParseMountInfo, SkipsLinesThatDoNotParse) {
  auto mounts = ParseMountInfo(
      "\n"
      "garbage\n"
      "1 2 3 4 5\n"
      "22 1 8:1 / /a rw shared:1 ext4 /dev/sda1 rw\n"  // no separator
      "22 1 8:1 / /b rw - ext4\n"                      // separator, type, no source
      "22 1 8:1 - /c rw - ext4 /dev/x rw\n"            // "-" as a fixed field is no separator
      "22 1 8:1 / /d\\77 rw - ext4 /dev/\\400 rw");    // short and out-of-range escapes
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].mount_point, "/c");
  EXPECT_EQ(mounts[1].mount_point, "/d\\77");
  EXPECT_EQ(mounts[1].source, "/dev/\\400");
}

}  // namespace
