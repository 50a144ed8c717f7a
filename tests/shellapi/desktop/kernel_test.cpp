/*
 * Runs the Windows-style file attribute, current directory and error mode calls against a real
 * directory tree served as drive C:. Paths go in as Windows text, are mapped to the host and
 * looked up there; the current directory makes the return trip and comes back as Windows text. The
 * current directory and the error mode belong to the whole process, so tests that depend on the
 * directory set it first, and the error mode test puts the old value back.
 */
#include "shellapi/kernel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fixtures/shell_fixture.h"

namespace {

// Builds one entry for each kind the attribute table needs: nested directories, a plain file, dot
// names of both kinds, and a symbolic link to a directory.
class KernelTest : public ShellFixture {
 protected:
  KernelTest() {
    MakeDir("Windows/System");
    MakeDir(".cache");
    MakeFile("file.txt");
    MakeFile(".profile");
    std::filesystem::create_directory_symlink(Host("Windows"), Host("link"));
  }
};

// FILE_ATTRIBUTE_NORMAL is expected only when no other attribute applies, so .profile is HIDDEN
// alone. The link reports its target's directory flag plus the reparse flag.
TEST_F(KernelTest, FileAttributesOfWindowsPaths) {
  constexpr DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
  const std::pair<const char*, DWORD> cases[] = {
      {"C:\\", kDir},
      {"C:", kDir},
      {"c:\\Windows", kDir},
      {"C:\\Windows\\", kDir},
      {"C:/Windows/System", kDir},
      {"C:\\file.txt", FILE_ATTRIBUTE_NORMAL},
      {"C:\\.cache", kDir | FILE_ATTRIBUTE_HIDDEN},
      {"C:\\.profile", FILE_ATTRIBUTE_HIDDEN},
      {"C:\\link", kDir | FILE_ATTRIBUTE_REPARSE_POINT},
      {"C:\\gone", INVALID_FILE_ATTRIBUTES},
      {"C:\\file.txt\\below", INVALID_FILE_ATTRIBUTES},
      {"C:\\..\\..", kDir},  // stays at the drive's root
      {"Q:\\", INVALID_FILE_ATTRIBUTES},
      {"\\\\srv\\share", INVALID_FILE_ATTRIBUTES},
      {"", INVALID_FILE_ATTRIBUTES},
  };
  for (const auto& [path, attrs] : cases) {
    EXPECT_EQ(GetFileAttributesA(path), attrs) << path;
  }
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(KernelTest, ReadOnlyWhenTheUserMayNotWrite) {
  // Permission bits do not stop root from writing, so the file would not count as read-only.
  if (geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  MakeFile("locked");
  std::filesystem::permissions(Host("locked"), std::filesystem::perms::owner_read);
  EXPECT_EQ(GetFileAttributesA("C:\\locked"), FILE_ATTRIBUTE_READONLY);
}

TEST_F(KernelTest, ErrorModeIsStoredAndReturned) {
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  // Each call returns the mode set by the one before, so this both reads back the stored value and
  // restores the original.
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(before), before);
}

TEST_F(KernelTest, CurrentDirectoryIsAWindowsPath) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Windows"));
  char buf[MAX_PATH + 1];
  // On success the count leaves out the terminator: "C:\Windows" is 10 characters. When the buffer
  // is too small the result is 11, with the terminator included.
  ASSERT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 10u);
  EXPECT_STREQ(buf, "C:\\Windows");
  // Too small: the size needed, terminator included, and nothing written.
  char small[4] = "abc";
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 11u);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 11u);
}

TEST_F(KernelTest, RelativePathsGoFromTheCurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Windows"));
  // Three ways to be relative: to the current directory, to the current directory of a named
  // drive, and to the root of the current drive.
  EXPECT_EQ(GetFileAttributesA("System"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:System"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("\\file.txt"), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetCurrentDirectoryA("System"));
  char buf[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\Windows\\System");
}

// The escapes of the shell's parsing names are undone on the way to the
// host, and made on the way back.
TEST_F(KernelTest, EscapedNamesInPathsLeadToTheirEntries) {
  // The first name is the text "%FF", the second the single byte 0xFF. Their different children
  // show which of the two a path really reached.
  MakeDir("p_%FF/inner");
  MakeDir("p_\xFF/other");
  MakeDir("a\\b");
  EXPECT_EQ(GetFileAttributesA("C:\\p_%25FF\\inner"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:\\p_%FF\\other"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("C:\\a%5Cb"), FILE_ATTRIBUTE_DIRECTORY);
  char buf[MAX_PATH + 1];
  for (const char* path : {"C:\\p_%25FF\\inner", "C:\\p_%FF\\other", "C:\\a%5Cb"}) {
    ASSERT_TRUE(SetCurrentDirectoryA(path)) << path;
    GetCurrentDirectoryA(sizeof buf, buf);
    EXPECT_STREQ(buf, path);
  }
}

TEST_F(KernelTest, FailedChangeKeepsTheCurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Windows"));
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\gone"));
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\file.txt"));
  EXPECT_FALSE(SetCurrentDirectoryA("Q:\\"));
  EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
  char buf[MAX_PATH + 1];
  GetCurrentDirectoryA(sizeof buf, buf);
  EXPECT_STREQ(buf, "C:\\Windows");
}

TEST_F(KernelTest, CurrentDirectoryOutsideEveryDriveHasNoWindowsPath) {
  ASSERT_EQ(chdir(tmp_.c_str()), 0);
  char buf[MAX_PATH + 1] = "junk";
  // Zero means failure here, not a size to retry with.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 0u);
  EXPECT_EQ(GetFileAttributesA("c"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
