// Renaming items of a real folder through label edits: what reaches the
// disk, and what the node shows and holds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "shell/shell_names.h"

namespace {

using Strings = std::vector<std::string>;

// Drives label edits against a folder on disk and compares the outcome from several sides: the
// directory entries and their bytes, the node's label, path and item list, and the OnChange calls.
// WorkControl opens a control on the fixture's files and sets the work node; it must run before
// EditLabel, which looks up the child under that node and commits the typed text. Several tests
// then refresh the tree, to show that a listing finds the same node under its new name.
bool OnDisk(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Reads the bytes unchanged. A file that cannot be opened gives the empty string, which no fixture
// file holds, so a missing file fails the comparisons.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RenamingFsTest : public DriveTest {
 protected:
  // work/ holds a folder and three files; "caf\xe9.txt" is not UTF-8 and
  // shows as "caf%E9.txt".
  void SetUp() override {
    MakeDir("work/sub");
    // Each file contains its own original name, so after a rename its content still tells which
    // file it was.
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.txt", "caf\xe9.txt"}) {
      std::ofstream(Host(std::string("work/") + name)) << name;
    }
  }

  // Lists files as well as folders, and expands work so that its children exist as nodes before a
  // test looks them up.
  TNestora* WorkControl() {
    TNestora* tree = DriveControl("[TF_FOLDERS,TF_NONFOLDERS]");
    // OnChange can come without a node; that is recorded as an empty label.
    tree->OnChange = [this](TObject*, TTreeNode* n) { changed.push_back(n ? n->Text() : ""); };
    work = Child(Root(tree), "work");
    work->Expand(false);
    return tree;
  }

  // Edits the label of the child shown as from, typing to, as a person does.
  void EditLabel(const std::string& from, const std::string& to) {
    TShellNode* node = Child(work, from);
    ASSERT_NE(node, nullptr);
    // The text is queued first because EditText takes it and commits the edit before it returns.
    // With nothing queued the editor would stay open.
    ui.QueueEditText(to);
    ASSERT_TRUE(node->EditText()) << from;
  }

  // Null until WorkControl has run.
  TShellNode* work = nullptr;
  Strings changed;
};

// One row of the table below. An empty refusal marks a rename that succeeds; in a refused row,
// shown equals from and diskTo equals diskFrom, since nothing may change.
struct NameCase {
  const char* what;
  std::string from;  // the label edited
  std::string typed;
  std::string refusal;   // what the shell's message says; empty for a rename
  std::string shown;     // the label afterwards
  std::string diskFrom;  // the entry's bytes before
  std::string diskTo;    // and after
};

TEST_F(RenamingFsTest, ATableOfNames) {
  // 130 letters of two bytes each make 260 bytes but only 130 UTF-16 units, so the name fits the
  // shell's buffer and is refused later, by the file system's limit in bytes.
  std::string e130;
  for (int i = 0; i < 130; ++i) e130 += "\xc3\xa9";  // é
  // 251 letters and the four of ".txt" make 255, the longest name that is accepted.
  std::string max255(251, 'n');
  max255 += ".txt";
  const std::string kEmpty = "a name cannot be empty";
  const std::string kReserved = "reserved names";
  const std::string kTaken = "already exists";
  const NameCase cases[] = {
      {"a valid name", "beta.txt", "zeta.txt", "", "zeta.txt", "beta.txt", "zeta.txt"},
      {"the longest name", "beta.txt", max255, "", max255, "beta.txt", max255},
      {"a case-only change", "beta.txt", "Beta.txt", "", "Beta.txt", "beta.txt", "Beta.txt"},
      {"another entry's name in another case", "beta.txt", "GAMMA.txt", "", "GAMMA.txt", "beta.txt",
       "GAMMA.txt"},
      {"from a name that is not UTF-8", "caf%E9.txt", "cafe.txt", "", "cafe.txt", "caf\xe9.txt",
       "cafe.txt"},
      {"empty", "beta.txt", "", kEmpty, "beta.txt", "beta.txt", "beta.txt"},
      {"a dot", "beta.txt", ".", kReserved, "beta.txt", "beta.txt", "beta.txt"},
      {"two dots", "beta.txt", "..", kReserved, "beta.txt", "beta.txt", "beta.txt"},
      {"a slash", "beta.txt", "sub/beta.txt", "cannot contain \"/\"", "beta.txt", "beta.txt",
       "beta.txt"},
      {"a backslash", "beta.txt", "sub\\beta.txt", "cannot contain \"\\\"", "beta.txt", "beta.txt",
       "beta.txt"},
      // The shell's buffer cannot carry these: they reach it as the empty text.
      {"a NUL", "beta.txt", std::string("be\0ta", 5), kEmpty, "beta.txt", "beta.txt", "beta.txt"},
      {"too long for the buffer", "beta.txt", std::string(300, 'x'), kEmpty, "beta.txt", "beta.txt",
       "beta.txt"},
      {"too long in bytes, not in units", "beta.txt", e130, "longer than the file system allows",
       "beta.txt", "beta.txt", "beta.txt"},
      {"an existing entry", "beta.txt", "gamma.txt", kTaken, "beta.txt", "beta.txt", "beta.txt"},
      {"an existing folder", "beta.txt", "sub", kTaken, "beta.txt", "beta.txt", "beta.txt"},
      {"a refusal from a name that is not UTF-8", "caf%E9.txt", "alpha.txt", kTaken, "caf%E9.txt",
       "caf\xe9.txt", "caf\xe9.txt"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework calls SetUp once for the whole test, so each row empties the drive and fills
    // it again; otherwise a row would start from the names left by the one before.
    fixture_drive::Reset();
    SetUp();
    TNestora* tree = WorkControl();
    tree->SetShowMessages(true);
    TShellNode* node = Child(work, c.from);
    ASSERT_NE(node, nullptr);
    // Kept as a pointer, not a copy: a refusal must leave the very same list in the node, not an
    // equal one.
    const LPITEMIDLIST oldRelative = node->NodeInfo.RelativePidl;
    const std::string content = Content(Host("work/" + c.diskFrom));
    changed.clear();
    // The boxes add up over the rows, so the row is judged by the growth of the list.
    const std::size_t boxes = ui.MessageBoxes().size();

    EditLabel(c.from, c.typed);

    const bool renamed = c.refusal.empty();
    // A refusal explains itself in a box owned by the message window.
    ASSERT_EQ(ui.MessageBoxes().size(), boxes + (renamed ? 0 : 1));
    if (!renamed) {
      // The assertion above guarantees a box, so back() is valid.
      const auto& box = ui.MessageBoxes().back();
      EXPECT_EQ(box.Owner, tree->GetMessageHandle());
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(box.Text.rfind("Cannot rename \"" + c.from + "\": ", 0), 0u) << box.Text;
      EXPECT_NE(box.Text.find(c.refusal), std::string::npos) << box.Text;
    }

    EXPECT_EQ(node->Text(), c.shown);
    EXPECT_TRUE(OnDisk(Host("work/" + c.diskTo)));
    EXPECT_EQ(Content(Host("work/" + c.diskTo)), content) << "the item's own bytes";
    // After a rename the old entry must be gone. This holds for the case-only row too: beta.txt
    // and Beta.txt are different entries on this disk.
    EXPECT_EQ(OnDisk(Host("work/" + c.diskFrom)), !renamed || c.diskFrom == c.diskTo);
    EXPECT_EQ(Content(Host("work/gamma.txt")), "gamma.txt") << "never replaced";
    EXPECT_TRUE(OnDisk(Host("work/alpha.txt")));
    // The lists name the item as it now is.
    const std::string path = "C:\\work\\" + c.shown;
    // For the longest name the path has 8 + 255 = 263 characters, more than MAX_PATH allows, so
    // the check is left out there.
    if (path.size() < MAX_PATH) {
      EXPECT_EQ(node->GetNodePath(), path);
    }
    // Asks the parent's shell folder with the node's own list, so a list still naming the old item
    // would show here even if the label were right.
    EXPECT_EQ(GetShellItemName(work->NodeInfo.ShellFolder.Get(), node->NodeInfo.RelativePidl,
                               SHGDN_NORMAL),
              c.shown);
    if (!renamed) {
      EXPECT_EQ(node->NodeInfo.RelativePidl, oldRelative) << "left as it was";
    }
    EXPECT_EQ(changed, renamed ? Strings{c.shown} : Strings{});

    // The node sits where a fresh listing puts the item.
    const Strings order = Texts(work);
    // The order was taken before this refresh, so a node left at its old place after the edit
    // would make the two differ.
    tree->UpdateTree();
    EXPECT_EQ(Texts(work), order);
    EXPECT_EQ(Child(work, c.shown), node) << "the listing finds the node under its new name";
  }
}

TEST_F(RenamingFsTest, WithoutShowMessagesARefusalShowsNothing) {
  WorkControl()->SetShowMessages(false);
  EditLabel("beta.txt", "gamma.txt");
  EXPECT_EQ(Child(work, "beta.txt")->Text(), "beta.txt");
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The host's handler still runs for an unchanged text, but the item list stays the same pointer
// and OnChange is silent. Called directly, the rename answers false.
TEST_F(RenamingFsTest, TheUnchangedTextIsNoRename) {
  TNestora* tree = WorkControl();
  TShellNode* node = Child(work, "beta.txt");
  const LPITEMIDLIST relative = node->NodeInfo.RelativePidl;
  std::vector<std::string> hostSaw;
  tree->OnEdited = [&](TObject*, TTreeNode*, std::string& s) { hostSaw.push_back(s); };
  changed.clear();
  EditLabel("beta.txt", "beta.txt");
  EXPECT_EQ(hostSaw, Strings{"beta.txt"});
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(node->NodeInfo.RelativePidl, relative);
  EXPECT_FALSE(node->SetDisplaynameName("beta.txt"));
}

TEST_F(RenamingFsTest, ARenamedFolderKeepsItsSubtreeAndTheSelectedPathFollows) {
  MakeDir("work/sub/deep/leaf");
  MakeFile("work/sub/deep/leaf/note.txt");
  TNestora* tree = WorkControl();
  // Setting the path lists each folder on the way, so the nodes down to leaf can be looked up
  // without expanding them first.
  tree->SetPath("C:\\work\\sub\\deep\\leaf");
  TShellNode* sub = Child(work, "sub");
  TShellNode* deep = Child(sub, "deep");
  TShellNode* leaf = Child(deep, "leaf");
  leaf->Expand(false);
  TTreeNode* selected = Child(leaf, "note.txt");
  tree->SetSelected(selected);
  ASSERT_EQ(tree->GetPath(), "C:\\work\\sub\\deep\\leaf\\note.txt");
  // The count and the node pointers are taken before the edit: the subtree must be kept, not built
  // again.
  const int count = tree->Items()->Count();

  EditLabel("sub", "moved");

  EXPECT_TRUE(OnDisk(Host("work/moved/deep/leaf/note.txt")));
  EXPECT_EQ(tree->Items()->Count(), count);
  EXPECT_EQ(Child(sub, "deep"), deep);
  EXPECT_EQ(Child(deep, "leaf"), leaf);
  EXPECT_TRUE(leaf->Expanded());
  EXPECT_EQ(tree->Selected(), selected);
  EXPECT_EQ(tree->GetPath(), "C:\\work\\moved\\deep\\leaf\\note.txt");
  EXPECT_EQ(leaf->GetNodePath(), "C:\\work\\moved\\deep\\leaf");
  // The descendants' folders are bound anew: they still list.
  MakeFile("work/moved/deep/leaf/later.txt");
  tree->UpdateTree();
  EXPECT_TRUE(HasChild(leaf, "later.txt"));
  EXPECT_EQ(tree->Selected(), selected);
}

TEST_F(RenamingFsTest, AFavoriteRenamesItsBookmarkAndKeepsItsFolder) {
  const std::string bookmarks = Host("home/me/.config/gtk-3.0/bookmarks");
  MakeDir("home/me/.config/gtk-3.0");
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // control is made.
  std::ofstream(bookmarks) << "file://" << Host("work/sub") << " Work\n";
  TNestora* tree = LoadedControl();
  TShellNode* favorites = Child(Root(tree), "Favorites");
  favorites->Expand(false);
  TShellNode* work = Child(favorites, "Work");
  ASSERT_TRUE(work->HasAttribute(SFGAO_CANRENAME));
  ui.QueueEditText("Job");
  ASSERT_TRUE(work->EditText());
  EXPECT_EQ(work->Text(), "Job");
  // Only the label after the path changes; the folder the bookmark points to keeps its name on
  // disk.
  EXPECT_EQ(Content(bookmarks), "file://" + Host("work/sub") + " Job\n");
  EXPECT_TRUE(OnDisk(Host("work/sub")));
  tree->UpdateTree();
  EXPECT_EQ(Child(favorites, "Job"), work);
}

TEST_F(RenamingFsTest, TheEditorSelectsAFilesNameWithoutItsExtension) {
  MakeDir("work/docs.old");
  MakeFile("work/.profile");
  MakeFile("work/report.draft.txt");
  TNestora* tree = WorkControl();
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS, TF_HIDDEN});
  // The result is the length of the part selected from the start: 12 for "report.draft", up to the
  // last dot. A folder's name is selected whole, dot or not, and so is .profile, whose only dot
  // comes first.
  EXPECT_EQ(tree->EditSelection(Child(work, "report.draft.txt")),
            std::string("report.draft").size());
  EXPECT_EQ(tree->EditSelection(Child(work, "docs.old")), std::string("docs.old").size());
  EXPECT_EQ(tree->EditSelection(Child(work, ".profile")), std::string(".profile").size());
}

}  // namespace
