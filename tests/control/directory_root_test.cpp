// Directories as the root, on the real namespace over the fixture drive.
#include <gtest/gtest.h>

#include "control/nestora.h"
#include "control_fixture.h"
#include "fixture_drive.h"

namespace {

class DirectoryRootTest : public ControlTest {
 protected:
  void SetUp() override { fixture_drive::MakeDir("Data/Reports"); }
};

TEST_F(DirectoryRootTest, ADirectoryIsTheRootAndRootDirHoldsItsPath) {
  TNestora* tree = ShownControl();
  tree->SetRootUsePidl(false);
  // With no directory set yet, the root falls back to the drive itself.
  EXPECT_EQ(Root(tree)->GetNodePath(), "C:\\");
  tree->SetRootDir("C:\\Data\\Reports\\");
  EXPECT_EQ(Root(tree)->Text(), "Reports");
  EXPECT_EQ(tree->RootDir(), "C:\\Data\\Reports");  // as the shell spells it
  EXPECT_EQ(Root(tree)->GetNodePath(), "C:\\Data\\Reports");
  EXPECT_EQ(Root(tree)->GetNodePidlLevel(), 4);  // Computer, C:, Data, Reports
}

TEST_F(DirectoryRootTest, AMissingDirectoryBelowAnExistingOneShowsTheExistingOne) {
  TNestora* tree = ShownControl();
  tree->SetRootUsePidl(false);
  // Neither Gone nor Deeper exists, so the root moves up two levels to Data, and RootDir then
  // reads back the directory shown instead of the one asked for.
  tree->SetRootDir("C:\\Data\\Gone\\Deeper");
  EXPECT_EQ(Root(tree)->Text(), "Data");
  EXPECT_EQ(tree->RootDir(), "C:\\Data");
  EXPECT_EQ(tree->Items()->TopLevelCount(), 1);
}

TEST_F(DirectoryRootTest, PathsWithoutADriveAndTheCurrentValueChangeNothing) {
  TNestora* tree = ShownControl();
  tree->SetRootUsePidl(false);
  tree->SetRootDir("C:\\Data");
  // The watch reads true as long as its node lives, which tells a rebuilt tree from an untouched
  // one.
  TNodeWatch data(*tree->Items(), Root(tree));
  tree->SetRootDir("C:\\Data\\Reports");
  EXPECT_FALSE(data) << "a new directory rebuilds the tree";
  tree->SetRootDir("C:\\Data");
  // Two paths without a drive, an empty one and the current value. Each gets a watch of its own,
  // so a failure names the path that caused the rebuild.
  for (const char* path : {"Data", "\\Data", "", "C:\\Data"}) {
    TNodeWatch before(*tree->Items(), Root(tree));
    tree->SetRootDir(path);
    EXPECT_TRUE(before) << path;
    EXPECT_EQ(tree->RootDir(), "C:\\Data") << path;
  }
}

}  // namespace
