// FileMask and FileMaskUse as properties of the control.
#include <gtest/gtest.h>

#include <string>

#include "control/nestora.h"
#include "control_fixture.h"

namespace {

class FileMaskProperty : public ControlTest {
 protected:
  void SetUp() override { UseMemoryNamespace(); }
};

TEST_F(FileMaskProperty, ReadsBackTheTrimmedNonEmptyMasksInOrderAndCase) {
  TNestora* tree = NewControl();
  struct Row {
    const char* set;
    const char* read;
  } rows[] = {
      {"", "*.*"},
      {" \t ", "*.*"},
      {"*.exe;*.txt;*.zzz", "*.exe;*.txt;*.zzz"},
      {"  *.EXE ; ;Read Me.*;;  *.txt  ", "*.EXE;Read Me.*;*.txt"},
      {";; ; ;", ""},                  // no mask: every file passes
      {"*.a,*.b *.c", "*.a,*.b *.c"},  // one mask: only ";" separates
      {"*.txt;*.txt", "*.txt;*.txt"},  // duplicates stay
  };
  for (const Row& r : rows) {
    tree->SetFileMask(r.set);
    EXPECT_EQ(tree->GetFileMask(), r.read) << r.set;
    EXPECT_EQ(GetPropText(*tree, "FileMask"), r.read) << r.set;
  }
}

TEST_F(FileMaskProperty, MaskSettersKeepTheRootAndFileMaskUseStoresChangesOnly) {
  TNestora* tree = ShownControl();
  TNodeWatch root(*tree->Items(), Root(tree));
  tree->SetFileMaskUse(true);
  EXPECT_TRUE(tree->FileMaskUse());
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  tree->SetFileMask("*.txt");
  tree->SetFileMask("*.txt");
  tree->SetFileMaskUse(false);
  EXPECT_FALSE(tree->FileMaskUse());
  EXPECT_EQ(tree->GetFileMask(), "*.txt");
  EXPECT_TRUE(root) << "masks refresh the tree, they never rebuild it";
}

TEST_F(FileMaskProperty, AMaskReadFromAFormIsParsedLikeAnyOther) {
  TNestora* tree = LoadedControl({{"FileMask", " *.exe ;*.txt"}, {"FileMaskUse", "True"}});
  EXPECT_EQ(tree->GetFileMask(), "*.exe;*.txt");
  EXPECT_TRUE(tree->FileMaskUse());
}

}  // namespace
