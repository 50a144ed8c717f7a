// The tree follows real folders on the pinned drive through inotify.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "drive_fixture.h"
#include "shellapi/change_notify.h"
#include "vcl/forms.h"
#include "vcl/messages.h"

namespace {

// A test name from a case's label: gtest takes only letters, digits and '_'.
std::string TestName(std::string name) {
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class WatchChangesTest : public DriveTest {
 protected:
  void TearDown() override {
    DriveTest::TearDown();
    EXPECT_EQ(ChangeNotifyWatchesAlive(), 0u);
    EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
  }
  // A control on the drive that follows the disk.
  TNestora* WatchedControl(const std::string& options) {
    TNestora* tree = DriveControl(options);
    tree->SetWatchChanges(true);
    return tree;
  }
  // The drive's folder "work", expanded (and so followed).
  TShellNode* ExpandedWork(TNestora* tree) {
    TShellNode* work = Child(Root(tree), "work");
    work->Expand(false);
    return work;
  }
  // Runs messages until done holds, for a few seconds at most.
  template <typename Done>
  bool Until(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // Runs the messages of the next half second.
  void Settle() {
    for (int i = 0; i < 50; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(WatchChangesTest, ChangesOnDiskShowInTheExpandedFolderOnly) {
  MakeDir("work/inner");
  MakeFile("work/keep.txt");
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TTreeNode* keep = Child(work, "keep.txt");
  tree->SetSelected(keep);
  int refreshed = 0;
  tree->OnWatchedChange = [&](TShellNode*, LONG) { ++refreshed; };

  MakeFile("work/new.txt");
  MakeDir("work/made");
  for (int i = 0; i < 300; ++i) MakeFile("work/burst" + std::to_string(i));
  ASSERT_TRUE(Until([&] { return HasChild(work, "burst299") && HasChild(work, "made"); }));
  EXPECT_TRUE(HasChild(work, "new.txt"));
  EXPECT_LE(refreshed, 3) << "a burst is one refresh, or a few";
  EXPECT_EQ(Child(work, "keep.txt"), keep);
  EXPECT_EQ(tree->Selected(), keep);

  std::rename(Host("work/new.txt").c_str(), Host("work/renamed.txt").c_str());
  Remove("work/inner");
  ASSERT_TRUE(Until([&] { return HasChild(work, "renamed.txt") && !HasChild(work, "inner"); }));
  EXPECT_FALSE(HasChild(work, "new.txt"));
}

TEST_F(WatchChangesTest, CollapsedFoldersAndTurningItOffLetTheWatchesGo) {
  MakeDir("work/sub");
  TNestora* tree = WatchedControl("[TF_FOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  // The root, work, and the empty sub for its first entry.
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 3u);
  work->Collapse(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 1u);
  MakeDir("work/later");
  Until([] { return false; });
  EXPECT_FALSE(HasChild(work, "later")) << "a collapsed folder is not refreshed";
  tree->SetWatchChanges(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
}

TEST_F(WatchChangesTest, AWatchedFolderDeletedGoesFromTheTree) {
  MakeDir("work/gone/deep");
  TNestora* tree = WatchedControl("[TF_FOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TShellNode* gone = Child(work, "gone");
  gone->Expand(false);
  tree->SetSelected(gone);
  Remove("work/gone");
  ASSERT_TRUE(Until([&] { return !HasChild(work, "gone"); }));
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 2u);
}

TEST_F(WatchChangesTest, NoRefreshWhileALabelIsEditedUnderTheFolder) {
  MakeDir("work/a");
  TNestora* tree = WatchedControl("[TF_FOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TTreeNode* a = Child(work, "a");
  a->EditText();
  ASSERT_TRUE(tree->IsEditing());
  MakeDir("work/b");
  Until([] { return false; });
  EXPECT_FALSE(HasChild(work, "b"));
  ui.CancelEdit(*tree);
  // Focus comes back to the tree as the editor closes.
  tree->Perform(WM_SETFOCUS, 0, 0);
  ASSERT_TRUE(Until([&] { return HasChild(work, "b"); }));
}

// A folder found empty when the user clicked it is followed all the same:
// its first entry gives it children and a button without a click, also
// after its parent was collapsed and expanded again.
struct EmptyFolderCase {
  const char* name;
  const char* options;
  void (*make)(const std::string& rel);
  // Once it is open: the root, work, empty, and a new empty folder in it,
  // followed for its own first entry.
  unsigned registrationsOpen;
  friend void PrintTo(const EmptyFolderCase& c, std::ostream* os) { *os << c.name; }
};

const EmptyFolderCase kEmptyFolderCases[] = {
    {"a file where files show", "[TF_FOLDERS,TF_NONFOLDERS]", fixture_drive::MakeFile, 3},
    {"a folder where folders show", "[TF_FOLDERS]", fixture_drive::MakeDir, 4},
};

class EmptyFolderTest : public WatchChangesTest,
                        public ::testing::WithParamInterface<EmptyFolderCase> {};

TEST_P(EmptyFolderTest, ShowsItsFirstEntryUnasked) {
  GetParam().make("work/empty/last");
  TNestora* tree = WatchedControl(GetParam().options);
  TShellNode* work = ExpandedWork(tree);
  TShellNode* empty = Child(work, "empty");
  // Its button was right when work was listed; it is emptied before the click.
  Remove("work/empty/last");
  ASSERT_TRUE(empty->HasChildren());
  empty->Expand(false);
  ASSERT_FALSE(empty->Expanded());
  ASSERT_EQ(empty->Count(), 0);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 3u);

  GetParam().make("work/empty/first");
  ASSERT_TRUE(Until([&] { return HasChild(empty, "first"); }));
  EXPECT_TRUE(empty->HasChildren());
  EXPECT_FALSE(empty->Expanded()) << "nobody asked to open it";
  empty->Expand(false);
  EXPECT_TRUE(empty->Expanded());
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), GetParam().registrationsOpen);
  // Let go with its parent.
  work->Collapse(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Entries, EmptyFolderTest, ::testing::ValuesIn(kEmptyFolderCases),
                         [](const auto& param) { return TestName(param.param.name); });

// An empty folder shown without a button, never opened, gets its button
// when something it can show arrives in it, and stays closed.
struct FirstEntryCase {
  const char* name;
  const char* options;
  void (*arrive)();
  const char* entry;
  friend void PrintTo(const FirstEntryCase& c, std::ostream* os) { *os << c.name; }
};

const FirstEntryCase kFirstEntryCases[] = {
    {"a folder made", "[TF_FOLDERS]", [] { fixture_drive::MakeDir("work/archive/made"); },
     "made"},
    {"a file made where files show", "[TF_FOLDERS,TF_NONFOLDERS]",
     [] { fixture_drive::MakeFile("work/archive/file.txt"); }, "file.txt"},
    {"a followed folder moved in", "[TF_FOLDERS]",
     [] {
       const std::string root = fixture_drive::Root();
       ASSERT_EQ(std::rename((root + "/work/projects/alpha").c_str(),
                             (root + "/work/archive/alpha").c_str()),
                 0);
     },
     "alpha"},
};

class FirstEntryTest : public WatchChangesTest,
                       public ::testing::WithParamInterface<FirstEntryCase> {};

TEST_P(FirstEntryTest, GivesAnUnopenedEmptyFolderItsButton) {
  MakeDir("work/archive");
  MakeDir("work/projects/alpha/inner/deep");
  TNestora* tree = WatchedControl(GetParam().options);
  TShellNode* work = ExpandedWork(tree);
  TShellNode* projects = Child(work, "projects");
  projects->Expand(false);
  Child(projects, "alpha")->Expand(false);
  TShellNode* archive = Child(work, "archive");
  ASSERT_FALSE(archive->HasChildren());

  GetParam().arrive();
  ASSERT_TRUE(Until([&] { return archive->HasChildren(); }));
  EXPECT_FALSE(archive->Expanded()) << "nobody asked to open it";
  EXPECT_EQ(archive->Count(), 0);
  archive->Expand(false);
  EXPECT_TRUE(HasChild(archive, GetParam().entry));
  // Let go with their parent.
  work->Collapse(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Entries, FirstEntryTest, ::testing::ValuesIn(kFirstEntryCases),
                         [](const auto& param) { return TestName(param.param.name); });

// Collapsing a folder lets its expanded subfolders go; opening it again
// follows them again, with what changed meanwhile.
TEST_F(WatchChangesTest, ExpandedFoldersInsideAReopenedFolderAreFollowedAgain) {
  MakeDir("work/sub/deep");
  TNestora* tree = WatchedControl("[TF_FOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TShellNode* sub = Child(work, "sub");
  sub->Expand(false);
  work->Collapse(false);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 1u);
  MakeDir("work/sub/while-closed");
  work->Expand(false);
  ASSERT_EQ(Child(work, "sub"), sub);
  ASSERT_TRUE(sub->Expanded());
  // The root, work and sub, and sub's two empty folders for a first entry.
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 5u);
  EXPECT_TRUE(HasChild(sub, "while-closed"));
  MakeDir("work/sub/after");
  ASSERT_TRUE(Until([&] { return HasChild(sub, "after"); }));
}

// How a folder comes to stand under another name in the same burst.
struct RenameCase {
  const char* name;
  void (*move)(const std::string& from, const std::string& to, const std::string& aside);
  friend void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }
};

const RenameCase kRenameCases[] = {
    {"renamed in place",
     [](const std::string& from, const std::string& to, const std::string&) {
       ASSERT_EQ(std::rename(from.c_str(), to.c_str()), 0);
     }},
    {"moved out and back under another name",
     [](const std::string& from, const std::string& to, const std::string& aside) {
       ASSERT_EQ(std::rename(from.c_str(), aside.c_str()), 0);
       ASSERT_EQ(std::rename(aside.c_str(), to.c_str()), 0);
     }},
};

class RenamedFolderTest : public WatchChangesTest,
                          public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenamedFolderTest, KeepsItsNodeExpansionSelectionAndWatches) {
  MakeDir("work/sub/deep/deeper");
  MakeFile("work/sub/deep/pick.txt");
  MakeDir("aside");
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TShellNode* sub = Child(work, "sub");
  sub->Expand(false);
  TShellNode* deep = Child(sub, "deep");
  deep->Expand(false);
  TShellNode* pick = Child(deep, "pick.txt");
  tree->SetSelected(pick);
  const std::size_t registrations = ChangeNotifyRegistrationsAlive();
  std::vector<std::string> told;  // the selected paths hosts were told of
  tree->OnChange = [&](TObject*, TTreeNode* node) { told.push_back(AsShellNode(node)->GetNodePath()); };

  GetParam().move(Host("work/sub"), Host("work/moved"), Host("aside/sub"));
  ASSERT_TRUE(Until([&] { return HasChild(work, "moved") && !HasChild(work, "sub"); }));
  Settle();  // the renamed folder's own message comes too

  EXPECT_EQ(Child(work, "moved"), sub);
  EXPECT_TRUE(sub->Expanded());
  EXPECT_EQ(Child(sub, "deep"), deep);
  EXPECT_TRUE(deep->Expanded());
  EXPECT_EQ(Child(deep, "pick.txt"), pick);
  EXPECT_EQ(tree->Selected(), pick);
  EXPECT_EQ(pick->GetNodePath(), "C:\\work\\moved\\deep\\pick.txt");
  EXPECT_EQ(told, std::vector<std::string>{pick->GetNodePath()});
  EXPECT_TRUE(deep->NodeInfo.ShellFolder) << "the subtree's folders are bound again";
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), registrations);

  // The subtree is followed under its new paths.
  MakeFile("work/moved/deep/later.txt");
  MakeDir("work/moved/made");
  ASSERT_TRUE(Until([&] { return HasChild(deep, "later.txt") && HasChild(sub, "made"); }));
  EXPECT_EQ(Texts(sub), (std::vector<std::string>{"deep", "made"}));
}

INSTANTIATE_TEST_SUITE_P(Moves, RenamedFolderTest, ::testing::ValuesIn(kRenameCases),
                         [](const auto& param) { return TestName(param.param.name); });

// A selected item renamed outside: found again by device and inode, it
// keeps its node and the selection, where a deletion moves the selection on.
struct SelectedRenameCase {
  const char* name;
  const char* item;  // below work
  const RenameCase* move;
  friend void PrintTo(const SelectedRenameCase& c, std::ostream* os) { *os << c.name; }
};

const SelectedRenameCase kSelectedRenameCases[] = {
    {"file renamed in place", "pick.txt", &kRenameCases[0]},
    {"file moved out and back", "pick.txt", &kRenameCases[1]},
    {"collapsed folder renamed in place", "pick", &kRenameCases[0]},
};

class SelectedRenameTest : public WatchChangesTest,
                           public ::testing::WithParamInterface<SelectedRenameCase> {};

TEST_P(SelectedRenameTest, KeepsTheSelection) {
  const std::string item = GetParam().item;
  for (const char* name : {"work/a.txt", "work/z.txt", "work/pick.txt"}) MakeFile(name);
  MakeDir("work/pick/inner");
  MakeDir("aside");
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TShellNode* pick = Child(work, item);
  tree->SetSelected(pick);
  std::vector<std::string> told;
  tree->OnChange = [&](TObject*, TTreeNode* node) { told.push_back(node->Text()); };

  const std::string renamed = "renamed-" + item;
  GetParam().move->move(Host("work/" + item), Host("work/" + renamed), Host("aside/" + item));
  ASSERT_TRUE(Until([&] { return HasChild(work, renamed) && !HasChild(work, item); }));
  Settle();
  EXPECT_EQ(Child(work, renamed), pick);
  EXPECT_EQ(tree->Selected(), pick);
  EXPECT_EQ(pick->GetNodePath(), "C:\\work\\" + renamed);
  EXPECT_EQ(told, std::vector<std::string>{renamed});

  // Renamed again: the identity read goes with the selection.
  ASSERT_EQ(std::rename(Host("work/" + renamed).c_str(), Host("work/again").c_str()), 0);
  ASSERT_TRUE(Until([&] { return HasChild(work, "again"); }));
  EXPECT_EQ(tree->Selected(), pick);
}

INSTANTIATE_TEST_SUITE_P(Moves, SelectedRenameTest, ::testing::ValuesIn(kSelectedRenameCases),
                         [](const auto& param) { return TestName(param.param.name); });

TEST_F(WatchChangesTest, ASelectedFileDeletedAsAnotherIsMadeMovesTheSelectionOn) {
  for (const char* name : {"work/a.txt", "work/pick.txt", "work/z.txt"}) MakeFile(name);
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  tree->SetSelected(Child(work, "pick.txt"));
  MakeFile("work/made.txt");  // before the deletion: another inode
  Remove("work/pick.txt");
  ASSERT_TRUE(Until([&] { return HasChild(work, "made.txt") && !HasChild(work, "pick.txt"); }));
  EXPECT_EQ(tree->Selected(), Child(work, "z.txt"));
}

// A folder moved from one followed folder into another: the two listings
// come in either order (the one registered first is told first), and the
// folder gets back at its new place what was open in it.
struct CrossMoveCase {
  const char* name;
  const char* first;  // expanded (and so registered) first
  const char* second;
  const char* newName;
  friend void PrintTo(const CrossMoveCase& c, std::ostream* os) { *os << c.name; }
};

const CrossMoveCase kCrossMoveCases[] = {
    {"source told first", "from", "to", "moving"},
    {"target told first", "to", "from", "moving"},
    {"under another name", "from", "to", "arrived"},
};

class CrossMoveTest : public WatchChangesTest,
                      public ::testing::WithParamInterface<CrossMoveCase> {};

TEST_P(CrossMoveTest, KeepsExpansionSelectionAndWatches) {
  const CrossMoveCase& c = GetParam();
  MakeDir("from/moving/deep/deeper");
  MakeDir("from/moving/closed/inside");
  MakeFile("from/moving/deep/pick.txt");
  MakeFile("from/stay.txt");
  MakeDir("to/here");
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  Child(Root(tree), c.first)->Expand(false);
  Child(Root(tree), c.second)->Expand(false);
  TShellNode* from = Child(Root(tree), "from");
  TShellNode* to = Child(Root(tree), "to");
  Child(from, "moving")->Expand(false);
  Child(Child(from, "moving"), "deep")->Expand(false);
  tree->SetSelected(Child(Child(Child(from, "moving"), "deep"), "pick.txt"));
  const std::size_t registrations = ChangeNotifyRegistrationsAlive();

  const std::string moved = c.newName;
  ASSERT_EQ(std::rename(Host("from/moving").c_str(), Host("to/" + moved).c_str()), 0);
  ASSERT_TRUE(Until([&] {
    return !HasChild(from, "moving") && HasChild(to, moved) && Child(to, moved)->Expanded();
  }));
  Settle();
  TShellNode* arrived = Child(to, moved);
  EXPECT_TRUE(arrived->Expanded());
  TShellNode* deep = Child(arrived, "deep");
  EXPECT_TRUE(deep->Expanded());
  EXPECT_FALSE(Child(arrived, "closed")->Expanded());
  EXPECT_EQ(tree->Selected(), Child(deep, "pick.txt"));
  EXPECT_EQ(AsShellNode(tree->Selected())->GetNodePath(), "C:\\to\\" + moved + "\\deep\\pick.txt");
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), registrations);

  // Followed at the new place.
  MakeFile("to/" + moved + "/deep/later.txt");
  ASSERT_TRUE(Until([&] { return HasChild(deep, "later.txt"); }));
}

INSTANTIATE_TEST_SUITE_P(Moves, CrossMoveTest, ::testing::ValuesIn(kCrossMoveCases),
                         [](const auto& param) { return TestName(param.param.name); });

// A selected item moved alone into another followed folder takes the
// selection along, though nothing below it was open.
class SelectedMoveTest : public WatchChangesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelectedMoveTest, KeepsTheSelection) {
  const std::string item = GetParam();
  for (const char* name : {"from/a.txt", "from/z.txt", "from/solo.txt"}) MakeFile(name);
  MakeDir("from/closed/inside");
  MakeDir("to/here");
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  TShellNode* from = Child(Root(tree), "from");
  from->Expand(false);
  TShellNode* to = Child(Root(tree), "to");
  to->Expand(false);
  tree->SetSelected(Child(from, item));
  ASSERT_EQ(std::rename(Host("from/" + item).c_str(), Host("to/" + item).c_str()), 0);
  ASSERT_TRUE(Until([&] { return !HasChild(from, item) && HasChild(to, item); }));
  Settle();
  EXPECT_EQ(tree->Selected(), Child(to, item));
  EXPECT_FALSE(Child(to, item)->Expanded());
}

INSTANTIATE_TEST_SUITE_P(Items, SelectedMoveTest, ::testing::Values("solo.txt", "closed"),
                         [](const auto& param) { return TestName(param.param); });

TEST_F(WatchChangesTest, AFolderMadeUnderAnExpandedFoldersOldNameIsFollowedAnew) {
  MakeDir("work/sub/old");
  TNestora* tree = WatchedControl("[TF_FOLDERS]");
  TShellNode* work = ExpandedWork(tree);
  TShellNode* sub = Child(work, "sub");
  sub->Expand(false);
  ASSERT_EQ(std::rename(Host("work/sub").c_str(), Host("work/sub.old").c_str()), 0);
  MakeDir("work/sub");
  ASSERT_TRUE(Until([&] { return HasChild(work, "sub.old") && !HasChild(sub, "old"); }));
  MakeDir("work/sub/new");
  ASSERT_TRUE(Until([&] { return HasChild(Child(work, "sub"), "new"); }));
}

// A host handler that runs during the listing makes files in the folder
// being listed: what the listing missed comes with the change messages.
TEST_F(WatchChangesTest, ChangesWhileTheFolderIsListedShowAfterwards) {
  for (const char* folder : {"first-expansion", "refresh"}) {
    for (int i = 0; i < 20; ++i) MakeFile(std::string(folder) + "/f" + std::to_string(i));
  }
  TNestora* tree = WatchedControl("[TF_FOLDERS,TF_NONFOLDERS]");
  Child(Root(tree), "refresh")->Expand(false);
  for (const char* folder : {"first-expansion", "refresh"}) {
    SCOPED_TRACE(folder);
    const std::string name = folder;
    TShellNode* node = Child(Root(tree), name);
    int made = 0;
    tree->OnFileAdd = [&](const std::string&, LONG, bool&) {
      if (made < 5) MakeFile(name + "/during" + std::to_string(made));
      if (made == 5) MakeDir(name + "/dir-during");
      ++made;
    };
    if (node->Expanded()) {
      tree->UpdateTree();
    } else {
      node->Expand(false);
    }
    tree->OnFileAdd = nullptr;
    ASSERT_GE(made, 6);
    ASSERT_TRUE(Until([&] { return node->Count() == 26; })) << node->Count();
    EXPECT_TRUE(HasChild(node, "during4"));
    EXPECT_TRUE(HasChild(node, "dir-during"));
  }
}

}  // namespace
