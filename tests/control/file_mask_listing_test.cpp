// Which files a listing shows under the masks, on both namespaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells_fixture.h"

namespace {

// Each test runs once per namespace in kBothShells, so a listing must give the same answer on
// both.
class FileMaskListingTest : public ShellsTest {};

TEST_P(FileMaskListingTest, MasksKeepOutFilesWithoutAskingTheHostAndNeverFolders) {
  MakeDir("work/docs.old");
  MakeFile("work/notes.txt");
  MakeFile("work/report.doc");
  TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
  std::vector<std::string> asked;
  tree->OnFileAdd =
      TOnFileAddEvent([&](const std::string& name, LONG, bool&) { asked.push_back(name); });
  // Both are set before work is expanded, so its first listing already applies the mask.
  tree->SetFileMask("*.txt");
  tree->SetFileMaskUse(true);
  TShellNode* work = Child(Root(tree), "work");
  work->Expand(false);
  EXPECT_TRUE(HasChild(work, "docs.old")) << "a folder passes whatever its name";
  EXPECT_TRUE(HasChild(work, "notes.txt"));
  EXPECT_FALSE(HasChild(work, "report.doc"));
  // One call in all: report.doc fails the mask before the host is asked, and the folder docs.old
  // is not offered either.
  EXPECT_EQ(asked, std::vector<std::string>{"C:\\work\\notes.txt"}) << "the file's full path";
}

INSTANTIATE_TEST_SUITE_P(Shells, FileMaskListingTest, kBothShells, ShellName);

}  // namespace
