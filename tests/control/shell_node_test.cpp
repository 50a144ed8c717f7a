// The node of the shell tree: its lists, folder, attributes, names, icons.
#include "control/shell_node.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "control/nestora.h"
#include "control_fixture.h"
#include "shell/item_id_list.h"
#include "shellapi/image_list.h"

namespace {

// Checks shell nodes against an in-memory namespace, so every item list, path and attribute comes
// from folders the tests made themselves. SetUp builds Docs with its children first and shows the
// control afterwards, which gives the tests a root node whose shell folder further nodes can be
// bound through. Tests then hang nodes by hand with AddNode, parent before child, since each fill
// passes on the parent's folder. Item goes the other way, resolving a node's absolute list back to
// the namespace item, so results are compared as items and not as pointers.
class ShellNodeTest : public ControlTest {
 protected:
  void SetUp() override {
    MemoryNamespace& ns = UseMemoryNamespace();
    docs = ns.Root().AddFolder("Docs").SetPath("C:\\Docs");
    docs.AddFolder("Letters").AddFolder("2024");
    docs.AddFile("report.final.txt");
    docs.AddFile("README");
    docs.AddFolder("v1.2");
    tree = ShownControl();
  }
  // A child of parent filled the way a listing fills it.
  TShellNode* AddNode(TShellNode* parent, const MemoryNode& item, SFGAOF attributes = 0) {
    auto* node = AsShellNode(tree->Items()->AddChild(parent, item.Name()));
    // The node holds this list from here on, hence release(): an owning pointer would free it at
    // the end of the statement.
    FillNodeInfo(node, parent->NodeInfo.ShellFolder.Get(), item.RelativePidl().release(), false);
    // Set after the fill, so that nothing written there by FillNodeInfo can replace the value the
    // test asked for.
    node->NodeInfo.Attributes = attributes;
    return node;
  }
  MemoryNode Item(const TShellNode* node) {
    return UseMemoryNamespace().Resolve(node->AbsolutePidl());
  }

  MemoryNode docs{nullptr, nullptr};
  TNestora* tree = nullptr;
};

TEST_F(ShellNodeTest, AFreshNodeHasNothing) {
  auto* node = AsShellNode(tree->Items()->AddChild(Root(tree), "fresh"));
  EXPECT_EQ(node->NodeInfo.RelativePidl, nullptr);
  EXPECT_EQ(node->AbsolutePidl(), nullptr);
  EXPECT_EQ(node->GetNodePath(), "");
  EXPECT_EQ(node->GetNodePidlLevel(), 0);
  EXPECT_FALSE(node->GetShellFolder());
  EXPECT_TRUE(node->GetAttributes().Empty());
  // An empty mask asks for nothing, so the answer is true even on a node without attributes.
  EXPECT_TRUE(node->HasAttribute(0));
  EXPECT_FALSE(node->NodeInfo.Enumerated);
  EXPECT_FALSE(node->NodeInfo.Found);
}

TEST_F(ShellNodeTest, AFilledNodeHasItsListsAndFolder) {
  TShellNode* letters = AddNode(AddNode(Root(tree), docs), docs.Child("Letters"));
  EXPECT_EQ(Item(letters), docs.Child("Letters"));
  EXPECT_EQ(GetPIDLLevel(letters->NodeInfo.RelativePidl), 1);
  // The relative list holds just Letters, the absolute one Docs and Letters: levels 1 and 2.
  EXPECT_EQ(letters->GetNodePidlLevel(), 2);
  EXPECT_EQ(letters->GetNodePath(), "C:\\Docs\\Letters");
  ASSERT_TRUE(letters->GetShellFolder());

  // Filled again with its own list: bound again, the list kept.
  LPITEMIDLIST own = letters->NodeInfo.RelativePidl;
  // The list passed in is the one the node already holds; a fill that freed the old list before
  // storing the new one would leave a dangling pointer.
  FillNodeInfo(letters, AsShellNode(letters->Parent())->NodeInfo.ShellFolder.Get(), own, false);
  EXPECT_EQ(letters->NodeInfo.RelativePidl, own);
  EXPECT_EQ(Item(letters), docs.Child("Letters"));
  EXPECT_TRUE(letters->GetShellFolder());
}

TEST_F(ShellNodeTest, AFailedBindLeavesNoFolderAndTheChildrenOnlyTheirOwnItem) {
  // Must come before AddNode, because the bind happens during the fill.
  docs.FailBind();
  TShellNode* node = AddNode(Root(tree), docs);
  EXPECT_FALSE(node->GetShellFolder());
  // A parent without a folder contributes nothing to a child's list.
  auto* child = AsShellNode(tree->Items()->AddChild(node, "Letters"));
  FillNodeInfo(child, nullptr, docs.Child("Letters").RelativePidl().release(), false);
  // One level and not two: Docs is missing although the parent node has a list of its own.
  EXPECT_EQ(GetPIDLLevel(child->AbsolutePidl()), 1);
  EXPECT_TRUE(SameItemAtLevel(0, child->AbsolutePidl(), child->NodeInfo.RelativePidl));
}

TEST_F(ShellNodeTest, ListsOfLongNamesAreMadeWholeWithoutBeingKept) {
  // Past what a list for one question holds in place: the rest spills over.
  TShellNode* node = AddNode(Root(tree), docs);
  MemoryNode item = docs;
  for (char c : {'a', 'b', 'c'}) {
    // Item and node go down together, one 200-character name per round, so the last list is Docs
    // plus three long names: level 4.
    item = item.AddFolder(std::string(200, c));
    node = AddNode(node, item);
  }
  EXPECT_EQ(node->GetNodePidlLevel(), 4);
  // The temporary list lives until the end of the full expression, so the pointer from Get() is
  // valid during Resolve but must not be stored.
  EXPECT_EQ(UseMemoryNamespace().Resolve(TAbsoluteList(node).Get()), item);
}

TEST_F(ShellNodeTest, ConcatTakesTheFirstItemOnly) {
  TOwnedPidl three = docs.Child("Letters").Child("2024").AbsolutePidl();  // Docs\Letters\2024
  const TOwnedPidl joined(ConcatPidl(Root(tree), three.get()));
  EXPECT_EQ(UseMemoryNamespace().Resolve(joined.get()), docs);
  TShellNode* docsNode = AddNode(Root(tree), docs);
  // The absolute list of Letters starts with Docs, so the result is Docs followed by Docs: level
  // 2, where appending the whole list would give 3. No such item exists, so only the level is
  // checked.
  const TOwnedPidl two(ConcatPidl(docsNode, docs.Child("Letters").AbsolutePidl().get()));
  EXPECT_EQ(GetPIDLLevel(two.get()), 2);
  const TOwnedPidl alone(ConcatPidl(static_cast<const TShellNode*>(nullptr), three.get()));
  EXPECT_EQ(UseMemoryNamespace().Resolve(alone.get()), docs);
}

TEST_F(ShellNodeTest, ARefillWithRecursionRenewsEveryDescendant) {
  TShellNode* docsNode = AddNode(Root(tree), docs);
  TShellNode* letters = AddNode(docsNode, docs.Child("Letters"));
  TShellNode* year = AddNode(letters, docs.Child("Letters").Child("2024"));
  // Remembered to show that the refill leaves a descendant's relative list alone: only the name of
  // Docs changes, not that of 2024.
  LPITEMIDLIST yearRelative = year->NodeInfo.RelativePidl;
  // Kept lists name the item under its old name until the refill renews them.
  ASSERT_EQ(year->GetNodePath(), "C:\\Docs\\Letters\\2024");
  // Two calls return the same pointer, so the list is kept by the node and can go stale.
  ASSERT_EQ(year->AbsolutePidl(), year->AbsolutePidl());
  // Makes the node in between keep a list too, so the refill has a stale one at both levels below
  // Docs.
  ASSERT_NE(letters->AbsolutePidl(), nullptr);

  // The shell renames Docs; its new list replaces the old one.
  TOwnedPidl old = docs.RelativePidl();
  LPITEMIDLIST renamed = nullptr;
  ASSERT_EQ(UseMemoryNamespace().Desktop()->SetNameOf(nullptr, old.get(), u"Papers", 0, &renamed),
            S_OK);
  // The last argument asks for the recursion; docsNode takes over the raw list that SetNameOf
  // returned.
  FillNodeInfo(docsNode, Root(tree)->NodeInfo.ShellFolder.Get(), renamed, true);
  EXPECT_EQ(docsNode->NodeInfo.RelativePidl, renamed);
  EXPECT_EQ(Item(year).Name(), "2024");
  EXPECT_EQ(year->GetNodePath(), "C:\\Papers\\Letters\\2024");
  EXPECT_EQ(year->NodeInfo.RelativePidl, yearRelative);
  EXPECT_TRUE(year->GetShellFolder());
}

// A mask member is expected when all of its bits are set: CANCOPY with CANRENAME gives just those
// two, the full capability mask gives its seven members and Attr_CAPABILITYMASK as well.
// SFGAO_CONTENTSMASK is the same bit as SFGAO_HASSUBFOLDER, so that one bit gives two members.
TEST_F(ShellNodeTest, AttributesAsASet) {
  struct Row {
    SFGAOF bits;
    std::vector<TAttribute> members;
  } rows[] = {
      {SFGAO_HASSUBFOLDER, {Attr_HASSUBFOLDER, Attr_CONTENTSMASK}},
      {SFGAO_CANCOPY | SFGAO_CANRENAME, {Attr_CANCOPY, Attr_CANRENAME}},
      {SFGAO_CAPABILITYMASK,
       {Attr_CANCOPY, Attr_CANMOVE, Attr_CANLINK, Attr_CANRENAME, Attr_CANDELETE, Attr_HASPROPSHEET,
        Attr_DROPTARGET, Attr_CAPABILITYMASK}},
      {SFGAO_DISPLAYATTRMASK,
       {Attr_LINK, Attr_SHARE, Attr_READONLY, Attr_GHOSTED, Attr_DISPLAYATTRMASK}},
      {SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | 0x8,  // a bit of no row
       {Attr_FILESYSANCESTOR, Attr_FOLDER, Attr_FILESYSTEM}},
      {SFGAO_VALIDATE | SFGAO_REMOVABLE | SFGAO_COMPRESSED,
       {Attr_VALIDATE, Attr_REMOVABLE, Attr_COMPRESSED}},
  };
  TShellNode* node = AddNode(Root(tree), docs);
  for (const Row& r : rows) {
    node->NodeInfo.Attributes = r.bits;
    TAttributes expected;
    for (TAttribute a : r.members) expected.Include(a);
    // Comparing whole sets also catches a member too many, such as one for the unlisted bit 0x8.
    EXPECT_EQ(node->GetAttributes().Bits(), expected.Bits()) << std::hex << r.bits;
  }
}

// FILESYSTEM alone makes a file, FILESYSTEM with FOLDER a folder, and no attributes a system
// object; FILESYSANCESTOR with FOLDER is none of the three. Names and extensions are for files
// only, so the folder v1.2 gives no ".2", and the extension starts at the last dot: ".txt", not
// ".final.txt".
TEST_F(ShellNodeTest, KindsNamesAndExtensions) {
  TShellNode* docsNode = AddNode(Root(tree), docs);
  struct Row {
    const char* name;
    SFGAOF attributes;
    bool file, folder, sys;
    const char *fileName, *extension;
  } rows[] = {
      {"report.final.txt", SFGAO_FILESYSTEM, true, false, false, "report.final.txt", ".txt"},
      {"README", SFGAO_FILESYSTEM, true, false, false, "README", ""},
      {"v1.2", SFGAO_FILESYSTEM | SFGAO_FOLDER, false, true, false, "", ""},
      {"Letters", SFGAO_FILESYSANCESTOR | SFGAO_FOLDER, false, false, false, "", ""},
      {"Letters", 0, false, false, true, "", ""},
  };
  for (const Row& r : rows) {
    TShellNode* node = AddNode(docsNode, docs.Child(r.name), r.attributes);
    EXPECT_EQ(node->GetIsFile(), r.file) << r.name;
    EXPECT_EQ(node->GetIsFolder(), r.folder) << r.name;
    EXPECT_EQ(node->GetIsSysObject(), r.sys) << r.name;
    EXPECT_EQ(node->GetFileName(), r.fileName) << r.name;
    EXPECT_EQ(node->GetExtension(), r.extension) << r.name;
  }
}

// Images come from the listing that makes the node; the overlay follows
// the two overlay properties, the shared hand winning over the link arrow.
TEST_F(ShellNodeTest, ImagesAndTheOverlayThatWins) {
  // The attributes have to be in place before ShowUserRoot lists Docs, as the listing makes the
  // nodes.
  docs.Child("README").SetAttributes(SFGAO_FILESYSTEM | SFGAO_SHARE | SFGAO_LINK);
  docs.AddFile("link").SetAttributes(SFGAO_FILESYSTEM | SFGAO_LINK);
  docs.AddFile("share").SetAttributes(SFGAO_FILESYSTEM | SFGAO_SHARE);
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  ShowUserRoot(tree, docs);
  auto child = [&](const std::string& text) { return Child(Root(tree), text); };
  TShellNode* folder = child("v1.2");
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), folder->ImageIndex()), "folder");
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), folder->SelectedIndex()), "folder-open");
  TShellNode* file = child("report.final.txt");
  EXPECT_STREQ(ImageList_GetIconName(SystemImageList(), file->ImageIndex()), "text-x-generic");
  EXPECT_EQ(file->SelectedIndex(), file->ImageIndex());

  // Expected overlays: 0 is the shared hand, 1 the link arrow, -1 none. README is both shared and
  // a link, so with only the link overlay on it falls back from 0 to 1, while "share" drops to -1.
  struct Row {
    bool shared, link;
    int both, linkOnly, shareOnly;
  } rows[] = {
      {true, true, 0, 1, 0},
      {false, true, 1, 1, -1},
      {true, false, 0, -1, 0},
      {false, false, -1, -1, -1},
  };
  for (const Row& r : rows) {
    // Nothing is listed again by the test between rows, so OverlayIndex has to follow the
    // properties as they are now.
    tree->SetShowSharedOverlay(r.shared);
    tree->SetShowLinkOverlay(r.link);
    EXPECT_EQ(child("README")->OverlayIndex(), r.both) << r.shared << r.link;
    EXPECT_EQ(child("link")->OverlayIndex(), r.linkOnly) << r.shared << r.link;
    EXPECT_EQ(child("share")->OverlayIndex(), r.shareOnly) << r.shared << r.link;
    // This pointer was taken before the loop, so the setters must leave existing nodes in place.
    EXPECT_EQ(file->OverlayIndex(), -1);
  }
}

}  // namespace
