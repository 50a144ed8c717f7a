// The order of a node's children: always the parent folder's comparison;
// only pairs of files follow FileSortType and FileSortOrder.
#include "sorting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/nestora.h"
#include "control_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class SortingTest : public ControlTest {
 protected:
  void SetUp() override {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs").SetPath("C:\\Docs");
    // Name, size, type and date each give the files another order.
    docs.AddFile("b.txt", 300, 20);
    docs.AddFile("c.doc", 100, 30);
    docs.AddFile("a.bmp", 200, 10);
    docs.AddFolder("Zed");
    docs.AddFolder("Alpha").AddFolder("Inner");
    docs.Child("Alpha").Child("Inner").AddFile("y.txt", 1);
    docs.Child("Alpha").Child("Inner").AddFile("x.txt", 2);
  }
  // The control with Docs as its root, listed with its files, and Alpha
  // and Alpha\Inner listed once and collapsed again.
  void Build() {
    if (!tree) tree = NewControl();
    tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    ShowUserRoot(tree, docs);
    tree->HandleNeeded();
    TShellNode* alpha = Child(Root(tree), "Alpha");
    alpha->Expand(false);
    Child(alpha, "Inner")->Expand(false);
    alpha->Collapse(true);
  }
  Strings Inner() { return Texts(Child(Child(Root(tree), "Alpha"), "Inner")); }

  MemoryNode docs{nullptr, nullptr};
  TNestora* tree = nullptr;
};

TEST_F(SortingTest, OnlyFilesFollowTheColumnAndTheOrder) {
  struct Row {
    TFileSortType type;
    TFileSortOrder order;
    Strings expected;
  } rows[] = {
      // The shell's own order puts folders first; no rule of the control's does.
      {so_Name, so_Ascending, {"Alpha", "Zed", "a.bmp", "b.txt", "c.doc"}},
      {so_Name, so_Descending, {"Alpha", "Zed", "c.doc", "b.txt", "a.bmp"}},
      {so_Size, so_Ascending, {"Alpha", "Zed", "c.doc", "a.bmp", "b.txt"}},
      {so_Size, so_Descending, {"Alpha", "Zed", "b.txt", "a.bmp", "c.doc"}},
      {so_Type, so_Ascending, {"Alpha", "Zed", "a.bmp", "c.doc", "b.txt"}},
      {so_Date, so_Ascending, {"Alpha", "Zed", "a.bmp", "b.txt", "c.doc"}},
      {so_Date, so_Descending, {"Alpha", "Zed", "c.doc", "b.txt", "a.bmp"}},
  };
  for (const Row& r : rows) {
    tree = NewControl();
    tree->SetFileSortType(r.type);
    tree->SetFileSortOrder(r.order);
    Build();  // every listing sorts what it lists
    EXPECT_EQ(Texts(Root(tree)), r.expected) << r.type << "/" << r.order;
  }
}

TEST_F(SortingTest, PairsThatAreNotTwoFilesUseTheNameColumn) {
  struct Asked {
    bool files;
    int column;
  };
  std::vector<Asked> asked;
  UseMemoryNamespace().OnCompare([&](int column, MemoryNode a, MemoryNode b, HRESULT usual) {
    asked.push_back({!a.IsFolder() && !b.IsFolder(), column});
    return usual;
  });
  tree = NewControl();
  tree->SetFileSortType(so_Date);
  Build();
  asked.clear();
  tree->SortNode(Root(tree), false);
  ASSERT_FALSE(asked.empty());
  int filePairs = 0;
  for (const Asked& a : asked) {
    EXPECT_EQ(a.column, a.files ? so_Date : 0);
    filePairs += a.files;
  }
  EXPECT_GT(filePairs, 0);
  EXPECT_LT(filePairs, static_cast<int>(asked.size()));
}

// Only exactly 1 means "after"; 0 means equal; every other code (the
// shell's 0xFFFF, larger codes, failures) means "before", and only for two
// files is the answer reversed.
TEST_F(SortingTest, TheShellsCodesMapToThreeAnswers) {
  HRESULT code = 0;
  UseMemoryNamespace().OnCompare([&](int, MemoryNode, MemoryNode, HRESULT) { return code; });
  Build();
  TShellNode* file1 = Child(Root(tree), "b.txt");
  TShellNode* file2 = Child(Root(tree), "c.doc");
  TShellNode* folder = Child(Root(tree), "Zed");
  struct Row {
    HRESULT code;
    int answer;
  } rows[] = {
      {0, 0}, {1, 1}, {2, -1}, {SHELL_COMPARE_BEFORE, -1}, {0x10001, -1}, {E_FAIL, -1},
  };
  for (const Row& r : rows) {
    code = r.code;
    for (TFileSortOrder order : {so_Ascending, so_Descending}) {
      const TSortParams params{order, so_Size};
      const int reversed = order == so_Descending ? -r.answer : r.answer;
      EXPECT_EQ(CompareShellNodes(file1, file2, params), reversed) << std::hex << r.code;
      EXPECT_EQ(CompareShellNodes(folder, file1, params), r.answer) << std::hex << r.code;
      EXPECT_EQ(CompareShellNodes(file1, folder, params), r.answer) << std::hex << r.code;
    }
  }
  // A node without a parent goes after, whatever the shell says.
  EXPECT_EQ(CompareShellNodes(Root(tree), file1, TSortParams{}), 1);
}

TEST_F(SortingTest, ChangingAPropertyResortsEveryLevelAndTheSameValueNothing) {
  Build();
  ASSERT_EQ(Inner(), (Strings{"x.txt", "y.txt"}));
  TTreeModelChecker& checker = CheckerOf(tree);
  MemoryNamespace& ns = UseMemoryNamespace();

  tree->SetFileSortOrder(so_Descending);  // Inner is collapsed: sorted all the same
  EXPECT_EQ(Inner(), (Strings{"y.txt", "x.txt"}));
  EXPECT_EQ(Texts(Root(tree)), (Strings{"Alpha", "Zed", "c.doc", "b.txt", "a.bmp"}));
  tree->SetFileSortType(so_Size);
  EXPECT_EQ(Inner(), (Strings{"x.txt", "y.txt"}));  // sizes 2, 1 descending

  ns.ResetCalls();
  const int reorders = checker.Reorders();
  tree->SetFileSortType(so_Size);
  tree->SetFileSortOrder(so_Descending);
  EXPECT_EQ(ns.Calls().CompareIDs, 0);
  EXPECT_EQ(checker.Reorders(), reorders);
}

TEST_F(SortingTest, ValuesSetBeforeTheRootExistsAreStoredAndUsedLater) {
  tree = NewControl();
  UseMemoryNamespace().ResetCalls();
  tree->SetFileSortType(so_Size);
  tree->SetFileSortOrder(so_Descending);
  tree->SortNode(nullptr, true);
  EXPECT_EQ(UseMemoryNamespace().Calls().CompareIDs, 0);
  EXPECT_EQ(tree->Items()->Count(), 0);
  Build();  // the first listing sorts with them
  EXPECT_EQ(Texts(Root(tree)), (Strings{"Alpha", "Zed", "b.txt", "a.bmp", "c.doc"}));
}

}  // namespace
