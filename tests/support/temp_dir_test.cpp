/*
 * Checks that a temporary folder lands under TMPDIR, goes with its contents, leaves linked folders
 * alone and can be removed after its rights were taken away. Since the folder is deleted in a
 * destructor, the tests keep its path in a string, let an inner block end and then look at the
 * disk. TMPDIR is changed only through a scoped setting or in a forked child.
 */
#include "temp_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for its lifetime.
class TmpDirSetting {
 public:
  explicit TmpDirSetting(const std::string& value) {
    // Copied, because setenv may invalidate the pointer getenv returned. No value means TMPDIR was
    // unset, which the destructor restores as such rather than as an empty string.
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpDirSetting() {
    if (old_) {
      setenv("TMPDIR", old_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(TempDir, AFreshFolderUnderTmpdirThatGoesWithItsContents) {
  TempDir outer("outer");
  std::string path;
  {
    const TmpDirSetting setting(outer.path());
    // The same prefix twice: the names must still differ.
    TempDir a("probe"), b("probe");
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(fs::path(a.path()).parent_path(), outer.path());
    EXPECT_EQ(fs::path(a.path()).filename().string().rfind("probe-", 0), 0u) << a.path();
    a.MakeFile("x/y/file.txt", "text");
    a.MakeDir("empty/inner");
    EXPECT_TRUE(fs::is_regular_file(a.Path("x/y/file.txt")));
    EXPECT_EQ(fs::file_size(a.Path("x/y/file.txt")), 4u);
    EXPECT_TRUE(fs::is_directory(a.Path("empty/inner")));
    path = a.path();
  }
  EXPECT_FALSE(fs::exists(path));
  {
    const TmpDirSetting setting("");
    TempDir c;
    EXPECT_EQ(fs::path(c.path()).parent_path(), "/tmp");
  }
}

// A link to a locked folder outside is removed, and the folder stays as it
// was.
TEST(TempDir, GoesWithoutFollowingLinks) {
  TempDir outside("outside");
  outside.MakeFile("kept/file.txt");
  ASSERT_EQ(chmod(outside.Path("kept").c_str(), 0500), 0);
  std::string path;
  {
    TempDir dir("linking");
    fs::create_directory_symlink(outside.Path("kept"), dir.Path("link"));
    path = dir.path();
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(outside.Path("kept/file.txt")));
  struct stat st {};
  ASSERT_EQ(stat(outside.Path("kept").c_str(), &st), 0);
  // Cleaning up adds owner rights to folders, so a followed link would have turned 0500 into 0700.
  EXPECT_EQ(st.st_mode & 0777, 0500u);
}

// Root may remove anything, so the folder is made and locked by a child that
// gave its privileges away.
TEST(TempDir, GoesWhereATestTookItsOwnRightsAway) {
  constexpr uid_t kNobody = 65534;
  TempDir shared("shared");
  // mkdtemp makes the folder for its owner alone; the child may run under another user and must be
  // able to create its own folder inside.
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Groups go first and the user last, because without root's user ID the group calls would no
    // longer be allowed.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0)) {
      _exit(2);
    }
    setenv("TMPDIR", shared.path().c_str(), 1);
    std::string path;
    {
      TempDir dir("locked");
      dir.MakeFile("a/b/c.txt");
      dir.MakeFile("d/e.txt");
      // Locked from the inside out: once a parent has lost its search right, chmod could not reach
      // what is below it.
      if (chmod(dir.Path("a/b").c_str(), 0) != 0 || chmod(dir.Path("a").c_str(), 0500) != 0 ||
          chmod(dir.Path("d").c_str(), 0) != 0 || chmod(dir.path().c_str(), 0500) != 0) {
        _exit(3);
      }
      path = dir.path();
    }
    // _exit leaves without running the destructor of shared, which belongs to the parent. The exit
    // code carries the result, as checks made in the child would not reach the parent's test run.
    _exit(fs::exists(path) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give privileges away";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the folder stayed, 3: it could not be locked";
}

TEST(TempDir, EmptyKeepsTheFolderAndRemoveTakesOneEntry) {
  TempDir dir;
  dir.MakeFile("root/a.txt");
  dir.MakeFile("root/sub/b.txt");
  // A dot file, to show that Empty takes those too.
  dir.MakeFile("root/.hidden");
  dir.MakeFile("other.txt");
  dir.Remove("root/a.txt");
  EXPECT_FALSE(fs::exists(dir.Path("root/a.txt")));
  EXPECT_TRUE(fs::exists(dir.Path("root/sub/b.txt")));
  dir.Empty("root");
  EXPECT_TRUE(fs::is_directory(dir.Path("root")));
  EXPECT_TRUE(fs::is_empty(dir.Path("root")));
  EXPECT_TRUE(fs::exists(dir.Path("other.txt")));
}

}  // namespace
