// FileMask and FileMaskUse as properties of the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// With files shown, every FileMask and every change of FileMaskUse refreshes
// the tree (it is never rebuilt); without files, they only store.
TEST_F(FileMaskProperty, MasksRefreshTheListedFilesOnlyWhenFilesAreShown) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode docs = ns.Root().AddFolder("Docs").SetPath("C:\\Docs");
  docs.AddFile("a.txt");
  docs.AddFile("b.doc");
  docs.AddFile("README");
  docs.AddFolder("notes.d");
  TNestora* tree = NewControl();
  ShowUserRoot(tree, docs);
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  tree->HandleNeeded();
  TNodeWatch root(*tree->Items(), Root(tree));
  const auto texts = [&] { return Texts(Root(tree)); };
  using Strings = std::vector<std::string>;
  ASSERT_EQ(texts(), (Strings{"notes.d", "a.txt", "b.doc", "README"}));

  tree->SetFileMaskUse(true);  // "*.*": a name needs a dot
  EXPECT_EQ(texts(), (Strings{"notes.d", "a.txt", "b.doc"}));
  tree->SetFileMask("*.TXT");
  EXPECT_EQ(texts(), (Strings{"notes.d", "a.txt"}));  // folders are never masked
  ns.ResetCalls();
  tree->SetFileMask("*.TXT");  // the same value refreshes all the same
  EXPECT_GT(ns.Calls().EnumObjects, 0);
  tree->SetFileMask(";;");  // no mask: every file passes
  EXPECT_EQ(texts(), (Strings{"notes.d", "a.txt", "b.doc", "README"}));
  ns.ResetCalls();
  tree->SetFileMaskUse(true);  // unchanged
  EXPECT_EQ(ns.Calls().EnumObjects, 0);

  tree->SetOptions({TF_FOLDERS});
  ns.ResetCalls();
  tree->SetFileMask("*.doc");
  tree->SetFileMaskUse(false);
  EXPECT_EQ(ns.Calls().EnumObjects, 0);
  EXPECT_EQ(tree->GetFileMask(), "*.doc");
  EXPECT_FALSE(tree->FileMaskUse());
  EXPECT_TRUE(root) << "masks refresh the tree, they never rebuild it";
}

TEST_F(FileMaskProperty, AMaskReadFromAFormIsParsedLikeAnyOther) {
  TNestora* tree = LoadedControl({{"FileMask", " *.exe ;*.txt"}, {"FileMaskUse", "True"}});
  EXPECT_EQ(tree->GetFileMask(), "*.exe;*.txt");
  EXPECT_TRUE(tree->FileMaskUse());
}

}  // namespace
