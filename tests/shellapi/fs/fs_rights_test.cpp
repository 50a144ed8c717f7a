// What a user without rights sees. Tests run as root, who may read and write
// everything, so the checks run in a child that gave its privileges away.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fixtures/fs_fixture.h"

namespace fstest {
namespace {

// Serves as user and group id alike, and as the owner of the file the last test gives away.
constexpr uid_t kNobody = 65534;

class FsRights : public FsFolderTest {
 protected:
  // Runs check as an unprivileged user; its text is empty when all went
  // well, else says what did not.
  void AsUnprivileged(const std::function<std::string()>& check) {
    // Others may enter and list the root folder but not write to it; the last test relies on that
    // when it expects its entries to be unmovable.
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // Dropping all three user ids cannot be undone, so it happens in a child and the parent keeps
    // its rights. A gtest failure recorded in the child would not reach the parent, hence the
    // verdict sent as text through a pipe.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipe_fds[0]);
      std::string verdict;
      // Groups go first and the user id last: once the user id is given up, the process may no
      // longer change its groups. A run that is not root already lacks the privileges and goes
      // straight to the check.
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
           setresuid(kNobody, kNobody, kNobody) != 0)) {
        verdict = "skip";
      } else {
        verdict = check();
      }
      (void)!write(pipe_fds[1], verdict.data(), verdict.size());
      // Leaves without running exit handlers or destructors, so the child does not tear down the
      // fixture the parent still uses.
      _exit(0);
    }
    // While the parent holds a write end, read would never report the end of the data.
    close(pipe_fds[1]);
    std::string verdict;
    char buf[256];
    // Reads to the end before waiting, so that a verdict larger than the pipe's buffer cannot
    // leave both processes blocked.
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) verdict.append(buf, n);
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that crashed sends no text, which would look like success; its exit status tells the
    // two apart.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (verdict == "skip") GTEST_SKIP() << "cannot give privileges away";
    EXPECT_EQ(verdict, "");
  }
};

TEST_F(FsRights, UnreadableFolderFailsToList) {
  MakeDir("locked");
  MakeFile("locked/inside");
  // Write and search without read for the owner, nothing for others: neither may list it.
  ASSERT_EQ(chmod(Path("locked").c_str(), 0300), 0);
  const std::string path = Path("locked");
  AsUnprivileged([&]() -> std::string {
    auto folder = shellns::CreateFsFolder(path, "C:\\locked");
    ComPtr<IEnumIDList> e;
    const HRESULT hr = folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, e.Put());
    if (hr != HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)) return "listing gave " + std::to_string(hr);
    if (e) return "an enumerator came with the failure";
    return "";
  });
}

// Walking a path needs search permission only, as the kernel's own lookup:
// a folder the user may enter but not list still leads to what lies in it.
TEST_F(FsRights, AFolderThatMayBeEnteredButNotListedLeadsOnward) {
  MakeDir("d111");
  MakeDir("d111/inner");
  MakeDir("d111/inner/deeper");
  // Search permission alone, for owner and others alike.
  ASSERT_EQ(chmod(Path("d111").c_str(), 0111), 0);
  const std::string root = root_;
  AsUnprivileged([&]() -> std::string {
    auto folder = shellns::CreateFsFolder(root, "C:\\fixture");
    HRESULT hr = S_OK;
    const shellns::OwnedList inner = Parse(folder.Get(), u"d111\\inner\\deeper", &hr);
    if (!inner) return "parsing gave " + std::to_string(hr);
    ComPtr<IShellFolder> bound;
    const shellns::OwnedList path = Parse(folder.Get(), u"d111\\inner");
    if (!path || folder->BindToObject(path.get(), nullptr, IID_IShellFolder, bound.PutVoid()) != S_OK) {
      return "no folder for d111\\inner";
    }
    ComPtr<IEnumIDList> e;
    // Listing inner shows that the bound folder reaches the real directory behind d111.
    if (bound->EnumObjects(nullptr, SHCONTF_FOLDERS, e.Put()) != S_OK) return "inner not listed";
    return "";
  });
}

TEST_F(FsRights, RightsOfTheUserShowInTheAttributes) {
  MakeFile("mine-not.txt");
  ASSERT_EQ(chmod(Path("mine-not.txt").c_str(), 0444), 0);
  MakeFile("private.txt");
  ASSERT_EQ(chmod(Path("private.txt").c_str(), 0600), 0);
  MakeDir("open");
  ASSERT_EQ(chmod(Path("open").c_str(), 0777), 0);
  MakeFile("open/theirs.txt");
  // Only root may give a file away; in any other run the file already belongs to the user.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(Path("open/theirs.txt").c_str(), kNobody, kNobody), 0);
  }
  AsUnprivileged([&]() -> std::string {
    auto folder = Folder();
    const auto attributes = [](IShellFolder* f, const char16_t* name) {
      shellns::OwnedList p = Parse(f, name);
      LPCITEMIDLIST item = p.get();
      SFGAOF a = 0xF70F0177;
      // A failed parse or query gives 0, which the checks for a set bit report as a failure.
      return item != nullptr && f->GetAttributesOf(1, &item, &a) == S_OK ? a : 0u;
    };
    const SFGAOF moves = SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANMOVE;
    const SFGAOF ro = attributes(folder.Get(), u"mine-not.txt");
    if ((ro & SFGAO_READONLY) == 0) return "a file the user cannot write is not read-only";
    if ((ro & SFGAO_CANCOPY) == 0) return "a readable file cannot be copied";
    // Renaming and deleting change the folder, not the file, so the root folder's 0755 decides
    // here.
    if ((ro & moves) != 0) return "entries of a folder the user cannot write can move";
    if ((attributes(folder.Get(), u"private.txt") & SFGAO_CANCOPY) != 0) {
      return "an unreadable file can be copied";
    }
    const SFGAOF dir = attributes(folder.Get(), u"open");
    if ((dir & SFGAO_DROPTARGET) == 0 || (dir & SFGAO_READONLY) != 0) {
      return "a folder open to all is no drop target";
    }
    const SFGAOF theirs = attributes(folder.Get(), u"open\\theirs.txt");
    // All three bits must be set, so the comparison is with the whole mask, not with zero.
    if ((theirs & moves) != moves || (theirs & SFGAO_READONLY) != 0) {
      return "own file in a writable folder cannot move";
    }
    return "";
  });
}

}  // namespace
}  // namespace fstest
