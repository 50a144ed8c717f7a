#include "shell/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shellapi/kernel.h"
#include "temp_dir.h"

// Every directory probe of the path routines passes here: the test program
// is linked with --wrap for the kernel call (see CMakeLists.txt).
extern "C" DWORD __real__Z18GetFileAttributesAPKc(LPCSTR name);
namespace {
int probes = 0;
}  // namespace
extern "C" DWORD __wrap__Z18GetFileAttributesAPKc(LPCSTR name) {
  ++probes;
  return __real__Z18GetFileAttributesAPKc(name);
}

namespace {

namespace fs = std::filesystem;

// The machine of these tests: C: is a fresh folder holding Windows\System,
// and no other drive exists. The drive map is read on first use, so it is
// pinned before any test runs.
class FixtureMachine : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_.emplace("nestora-paths");
    root_ = dir_->path();
    dir_->MakeDir("Windows/System");
    setenv("NESTORA_DRIVES", ("C:=" + root_.string()).c_str(), 1);
  }
  void TearDown() override { dir_.reset(); }
  static fs::path root_;

 private:
  std::optional<TempDir> dir_;
};
fs::path FixtureMachine::root_;

const auto* const kMachine = ::testing::AddGlobalTestEnvironment(new FixtureMachine);

TEST(GetPathDrive, TakesTheDriveOrTheServerPart) {
  struct Row {
    std::string path, drive;
  } rows[] = {
      {"", ""},           {"temp", ""},           {"\\temp", ""},
      {"C:", "C:"},       {"C:\\x", "C:"},        {"C:\\Windows\\", "C:"},
      {"Q:\\a\\b", "Q:"}, {"\\\\srv", "\\\\srv"}, {"\\\\srv\\share\\gone", "\\\\srv\\"},
      {"\\\\", "\\\\"},   {"c:name", "c:"},       {"1", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(GetPathDrive(r.path), r.drive) << r.path;
}

TEST(AddBackslash, OnlyToPathsOfTwoOrMoreCharacters) {
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("C"), "C");
  EXPECT_EQ(AddBackslash("C:"), "C:\\");
  EXPECT_EQ(AddBackslash("C:\\"), "C:\\");
  EXPECT_EQ(AddBackslash("\\\\srv"), "\\\\srv\\");
}

TEST(DirExists, AnswersForDirectoriesOnly) {
  std::FILE* f = std::fopen((FixtureMachine::root_ / "file.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(DirExists("C:\\"));
  EXPECT_TRUE(DirExists("C:\\Windows"));
  EXPECT_FALSE(DirExists("C:\\file.txt"));
  EXPECT_FALSE(DirExists("C:\\Gone"));
  EXPECT_FALSE(DirExists("Q:\\"));
  EXPECT_FALSE(DirExists(""));
  fs::remove(FixtureMachine::root_ / "file.txt");
}

TEST(DirExists, RestoresTheErrorModeItChanged) {
  const UINT before = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  DirExists("Q:\\");
  DirExists("C:\\Windows");
  EXPECT_EQ(SetErrorMode(before), SEM_NOOPENFILEERRORBOX);
}

TEST(NormalizePath, GivesTheNearestExistingDirectory) {
  struct Row {
    std::string path, normalized;
  } rows[] = {
      {"", ""},
      {"temp", ""},
      {"\\temp", ""},
      {"C:", "C:"},
      {"C:\\x", "C:\\"},
      {"C:\\Windows\\", "C:\\Windows\\"},
      {"C:\\Windows", "C:\\Windows"},
      {"C:\\Windows\\Gone\\Deeper", "C:\\Windows\\"},
      {"C:\\Windows\\System\\Gone\\", "C:\\Windows\\System\\"},
      {"Q:\\a\\b", "C:\\"},
      {"\\\\srv", "C:\\"},
      {"\\\\srv\\share\\gone", "C:\\"},
  };
  for (const auto& r : rows) EXPECT_EQ(NormalizePath(r.path), r.normalized) << r.path;
}

// The plain way: strip one level after the other until a directory exists.
std::string StripLevelByLevel(const std::string& path) {
  std::string r = path;
  const std::string drive = AddBackslash(GetPathDrive(path));
  if (r.empty() || drive.empty()) return {};
  if (!DirExists(r)) {
    while (r.find('\\') != std::string::npos) {
      if (r.back() == '\\') r.pop_back();
      const auto slash = r.rfind('\\');
      r.resize(slash == std::string::npos ? 0 : slash + 1);
      if (r.size() <= drive.size() || DirExists(r)) break;
    }
  }
  return DirExists(r) ? r : "C:\\";
}

// ".." can make a longer path exist where a shorter one does not; doubled
// separators, "." and files on the way must not confuse the search either.
TEST(NormalizePath, FindsWhatStrippingLevelByLevelFinds) {
  std::FILE* f = std::fopen((FixtureMachine::root_ / "Windows" / "file").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const char* paths[] = {
      "C:\\Gone\\..\\Windows\\Gone\\x",
      "C:\\Gone\\..\\Gone\\..\\Windows\\System\\a\\b\\c",
      "C:\\Windows\\..\\..\\..\\Gone",
      "C:\\Windows\\System\\..\\..\\Gone\\..\\x\\y",
      "C:\\Windows\\\\System\\\\\\Gone\\\\",
      "C:\\Windows\\.\\System\\.\\Gone\\.",
      "C:\\Windows\\file\\System\\x",
      "C:\\Windows\\file\\..\\System\\x",
      "C:\\a\\b\\c\\..\\..\\..\\Windows\\x\\..\\y",
      "\\\\srv\\share\\..\\x",
  };
  for (const char* path : paths) EXPECT_EQ(NormalizePath(path), StripLevelByLevel(path)) << path;
  fs::remove(FixtureMachine::root_ / "Windows" / "file");
}

// Each probe reads the whole path, so probing every level would make a
// deep path quadratic.
TEST(NormalizePath, ProbesADeepMissingPathLogarithmicallyOften) {
  std::string path = "C:\\Windows\\System\\";
  for (int level = 0; level < 30000; ++level) path += "x\\";
  probes = 0;
  EXPECT_EQ(NormalizePath(path), "C:\\Windows\\System\\");
  EXPECT_LT(probes, 40);
}

// A drive-relative path is made absolute from the directory it was found in.
class DriveRelative : public ::testing::Test {
 protected:
  DriveRelative() {
    char cwd[4096];
    saved_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
  }
  ~DriveRelative() override { EXPECT_EQ(chdir(saved_.c_str()), 0); }
  std::string saved_;
};

TEST_F(DriveRelative, StartsFromTheCurrentDirectoryOnThatDrive) {
  ASSERT_EQ(chdir((FixtureMachine::root_ / "Windows").c_str()), 0);
  EXPECT_EQ(NormalizePath("C:System"), "C:\\Windows\\System");
  EXPECT_EQ(NormalizePath("C:Gone"), "C:\\");
}

TEST_F(DriveRelative, StartsFromTheDrivesRootWhenTheCurrentDirectoryIsElsewhere) {
  ASSERT_EQ(chdir("/"), 0);  // outside every drive of this machine
  EXPECT_EQ(NormalizePath("C:Windows"), "C:\\Windows");
}

}  // namespace
