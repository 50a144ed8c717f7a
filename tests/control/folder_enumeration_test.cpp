// Listing folders as nodes expand and reconciling the children on refresh,
// over the in-memory namespace.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_lookup.h"
#include "listing_fixture.h"
#include "shellapi/shell.h"

namespace {

class EnumerationTest : public ListingTest {};

TEST(GetEnumFlagsTest, EachOptionAddsItsFlag) {
  // The last row spells the flags as numbers, 0x20 | 0x40 | 0x80 = 0xE0, so the values of the
  // constants are checked along with the mapping.
  const struct {
    TVisOptions options;
    DWORD flags;
  } cases[] = {
      {{}, 0},
      {{TF_FOLDERS}, SHCONTF_FOLDERS},
      {{TF_NONFOLDERS}, SHCONTF_NONFOLDERS},
      {{TF_HIDDEN}, SHCONTF_INCLUDEHIDDEN},
      {{TF_FOLDERS, TF_NONFOLDERS, TF_HIDDEN}, 0x20 | 0x40 | 0x80},
  };
  for (const auto& c : cases) EXPECT_EQ(GetEnumFlags(c.options), c.flags);
}

TEST_F(EnumerationTest, TheRootListsItsFoldersWithButtonsFromTheShell) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Empty");
  ns.Root().AddFolder("Parent").AddFolder("Inner");
  ns.Root().AddFile("loose.txt");
  TNestora* tree = DesktopControl();
  TShellNode* root = Root(tree);
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"Empty", "Parent"}));
  EXPECT_TRUE(root->Expanded());
  EXPECT_TRUE(root->NodeInfo.Enumerated);
  EXPECT_FALSE(Child(root, "Empty")->HasChildren());
  // The button comes from the shell's word that there are subfolders, not from a listing, which is
  // why Parent has one while it is still unlisted and without children.
  EXPECT_TRUE(Child(root, "Parent")->HasChildren());
  EXPECT_FALSE(Child(root, "Parent")->NodeInfo.Enumerated);
  EXPECT_EQ(Child(root, "Parent")->Count(), 0) << "children are listed only on expansion";
  for (int i = 0; i < root->Count(); ++i) {
    EXPECT_TRUE(AsShellNode(root->Item(i))->NodeInfo.Found);
  }
}

TEST_F(EnumerationTest, AListingShowsTheHourglassInsideOneBracketAndDispatchesMessages) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("A").AddFolder("B");
  TNestora* tree = DesktopControl();
  // Drops the cursors and message calls recorded while the tree was built, so only the expansion
  // below is measured.
  ui.Reset();
  Screen->SetCursor(crDefault);
  // No real update count is negative, so the check fails if the callback never runs.
  int bracketDepth = -1;
  // Called while items are being fetched, so it samples the update count in the middle of the
  // listing.
  ns.OnNext([&](MemoryNode, MemoryNode) { bracketDepth = tree->Items()->UpdateCount(); });
  Child(Root(tree), "A")->Expand(false);
  EXPECT_EQ(bracketDepth, 1);
  EXPECT_EQ(tree->Items()->UpdateCount(), 0);
  EXPECT_EQ(ui.Cursors(), (std::vector<TCursor>{crHourGlass, crDefault}));
  EXPECT_EQ(ui.ProcessMessagesCalls(), 1);
}

TEST_F(EnumerationTest, AFailedListingRemovesTheChildrenAndTheButton) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode parent = ns.Root().AddFolder("Parent");
  parent.AddFolder("Inner");
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Parent");
  node->Expand(false);
  ASSERT_EQ(node->Count(), 1);
  // The failure starts only after a good listing, so the refresh has an existing child to remove.
  parent.FailEnum();
  tree->UpdateTree();
  EXPECT_EQ(node->Count(), 0);
  EXPECT_FALSE(node->HasChildren());
}

TEST_F(EnumerationTest, AFolderThatCannotBeBoundIsShownButNeverListed) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Locked").FailBind().AddFolder("Inside");
  TNestora* tree = DesktopControl({TF_FOLDERS, TF_NONFOLDERS});
  TShellNode* node = Child(Root(tree), "Locked");
  EXPECT_FALSE(node->NodeInfo.ShellFolder);
  EXPECT_TRUE(node->HasChildren()) << "the shell says it has subfolders";
  // The count must stay the same across the expansion: without a folder object there is nothing to
  // enumerate, and the button goes only once the attempt is made.
  const int enums = ns.Calls().EnumObjects;
  node->Expand(false);
  EXPECT_EQ(ns.Calls().EnumObjects, enums);
  EXPECT_FALSE(node->HasChildren());
  EXPECT_EQ(node->Count(), 0);
}

TEST_F(EnumerationTest, AFolderWhoseItemsAreAllDroppedKeepsItsButton) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode place = ns.Root().AddFolder("Place").SetPath("C:\\Place");
  // SFGAO_FOLDER alone, without a file system flag, makes the item virtual, so the setting below
  // filters it out.
  place.AddFolder("Virtual").SetAttributes(SFGAO_FOLDER);
  place.AddFolder("Other").SetAttributes(SFGAO_FOLDER);
  TNestora* tree = DesktopControl();
  tree->SetShowVirtualFolders(false);
  TShellNode* node = Child(Root(tree), "Place");
  node->Expand(false);
  EXPECT_EQ(node->Count(), 0);
  // The button follows what the shell delivered, not what was kept: two items came and both were
  // dropped. A folder that delivers nothing loses its button.
  EXPECT_TRUE(node->HasChildren()) << "the shell delivered items";
}

TEST_F(EnumerationTest, VirtualItemsAreHiddenUnlessTheyLeadToTheFileSystem) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Printers").SetAttributes(SFGAO_FOLDER);
  // Not part of the file system itself, but SFGAO_FILESYSANCESTOR says that files can be reached
  // below it, so it stays.
  ns.Root().AddFolder("Computer").SetAttributes(SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);
  ns.Root().AddFolder("Home").SetPath("C:\\Home");
  TNestora* tree = DesktopControl();
  EXPECT_EQ(Texts(Root(tree)).size(), 3u);
  // Virtual folders are shown by default, so setting true changes nothing and must not cost an
  // enumeration.
  const int enums = ns.Calls().EnumObjects;
  tree->SetShowVirtualFolders(true);
  EXPECT_EQ(ns.Calls().EnumObjects, enums) << "an unchanged value does not refresh";
  tree->SetShowVirtualFolders(false);
  EXPECT_FALSE(HasChild(Root(tree), "Printers"));
  EXPECT_TRUE(HasChild(Root(tree), "Computer"));
  EXPECT_TRUE(HasChild(Root(tree), "Home"));
}

TEST_F(EnumerationTest, TheProbeGivesAButtonToAFolderOfFilesOnlyWhenFilesAreShown) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Files").SetPath("C:\\Files").AddFile("a.txt");
  TNestora* tree = DesktopControl();
  EXPECT_FALSE(Child(Root(tree), "Files")->HasChildren());
  // Restarts the counters so that they cover only the refresh caused by the new options.
  ns.ResetCalls();
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  EXPECT_TRUE(Child(Root(tree), "Files")->HasChildren());
  // The folder attributes speak of subfolders only. To learn whether Files holds a file, it has to
  // be opened once itself, on top of the root's own listing.
  EXPECT_EQ(ns.Calls().EnumObjects, 2) << "the root's listing and one probe";
  EXPECT_EQ(ns.Calls().Next, 2 + 1) << "two items and the end, then one for the probe";
}

TEST_F(EnumerationTest, AFolderThatBecameEmptyLosesItsChildrenAndButton) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode parent = ns.Root().AddFolder("Parent");
  MemoryNode inner = parent.AddFolder("Inner");
  inner.AddFolder("Deep");
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Parent");
  node->Expand(false);
  // Gives Inner a child node, so the refresh has to remove a whole branch and not just a leaf.
  Child(node, "Inner")->Expand(false);
  ASSERT_TRUE(node->NodeInfo.Enumerated);
  inner.Remove();
  tree->UpdateTree();
  EXPECT_EQ(node->Count(), 0);
  EXPECT_FALSE(node->HasChildren());
  // Cleared along with the children, so the node counts as not listed again.
  EXPECT_FALSE(node->NodeInfo.Enumerated);
}

TEST_F(EnumerationTest, ItemsAddedAndRemovedOutsideFollowAtTheNextListing) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("b");
  MemoryNode gone = ns.Root().AddFolder("d");
  TNestora* tree = DesktopControl();
  TShellNode* kept = Child(Root(tree), "b");
  gone.Remove();
  // One new name sorts before the kept node and one after it, so the refresh has to insert on both
  // sides of b without replacing it.
  ns.Root().AddFolder("a");
  ns.Root().AddFolder("c");
  tree->UpdateTree();
  EXPECT_EQ(Texts(Root(tree)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Child(Root(tree), "b"), kept) << "a listed item keeps its node";
}

TEST_F(EnumerationTest, ANewDisplayNameWithTheSameBytesKeepsTheNodeAndItsChildren) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode folder = ns.Root().AddFolder("Old");
  folder.AddFolder("Child");
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Old");
  node->Expand(false);
  // Changes the label but not the item's ID bytes. Nodes are matched by those bytes, so this one
  // is renamed in place and stays expanded.
  folder.SetDisplayName("New");
  tree->UpdateTree();
  ASSERT_EQ(Root(tree)->Count(), 1);
  EXPECT_EQ(Root(tree)->Item(0), node);
  EXPECT_EQ(node->Text(), "New");
  EXPECT_TRUE(node->Expanded());
  EXPECT_EQ(Texts(node), std::vector<std::string>{"Child"});
}

// Labels are taken from the shell's answer as it comes: wide text, text in
// the item, text in the answer; a refresh renews them on the same nodes.
TEST_F(EnumerationTest, LabelsComeFromEachKindOfNameAnswerOnListingAndRefresh) {
  MemoryNamespace& ns = UseMemoryNamespace();
  // The three kinds keep the text in different places: a string allocated for the receiver, an
  // offset into the item ID, and a buffer inside the answer itself. The allocated one must be
  // freed, which the block count in TearDown checks.
  MemoryNode wide = ns.Root().AddFolder("Wide Ä").AnswerNameAs(STRRET_WSTR);
  ns.Root().AddFolder("In the item").AnswerNameAs(STRRET_OFFSET);
  MemoryNode inAnswer = ns.Root().AddFolder("In the answer").AnswerNameAs(STRRET_CSTR);
  // Sorted here so that the test depends on the labels alone and not on the order of the nodes.
  const auto sortedTexts = [](TTreeNode* node) {
    std::vector<std::string> texts = Texts(node);
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  TNestora* tree = DesktopControl();
  EXPECT_EQ(sortedTexts(Root(tree)),
            (std::vector<std::string>{"In the answer", "In the item", "Wide Ä"}));
  TTreeNode* first = Child(Root(tree), "Wide Ä");
  wide.SetDisplayName(std::string(200, 'w'));
  inAnswer.SetDisplayName("Answer, renamed");
  tree->UpdateTree();
  EXPECT_EQ(sortedTexts(Root(tree)),
            (std::vector<std::string>{"Answer, renamed", "In the item", std::string(200, 'w')}));
  // Found under its new label, yet the same node as before.
  EXPECT_EQ(Child(Root(tree), std::string(200, 'w')), first);
}

TEST_F(EnumerationTest, ChangedBytesMakeANewCollapsedNode) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode folder = ns.Root().AddFolder("Item");
  folder.AddFolder("Child");
  TNestora* tree = DesktopControl();
  Child(Root(tree), "Item")->Expand(false);
  // The root, Item and Child.
  ASSERT_EQ(tree->Items()->Count(), 3);
  // Same name, new identity.
  folder.Remove();
  ns.Root().AddFolder("Item").AddFolder("Child");
  tree->UpdateTree();
  ASSERT_EQ(Root(tree)->Count(), 1);
  TShellNode* renewed = Child(Root(tree), "Item");
  EXPECT_FALSE(renewed->Expanded());
  EXPECT_EQ(renewed->Count(), 0);
  EXPECT_TRUE(renewed->HasChildren());
  // The root and the new Item; the old Child went with its parent, and the new one is not listed
  // yet.
  EXPECT_EQ(tree->Items()->Count(), 2);
}

TEST_F(EnumerationTest, ItemsWithIdenticalBytesGetANodeEach) {
  MemoryNamespace& ns = UseMemoryNamespace();
  // The shell delivers the same ID bytes twice in one listing, so the bytes alone cannot tell the
  // two nodes apart.
  ns.Root().AddFolder("Twin").ListTwice();
  ns.Root().AddFolder("Other");
  TNestora* tree = DesktopControl();
  EXPECT_EQ(Texts(Root(tree)), (std::vector<std::string>{"Other", "Twin", "Twin"}));
  const TTreeNode* first = Root(tree)->Item(1);
  const TTreeNode* second = Root(tree)->Item(2);
  // Equal pointers and an unchanged insert count together show that no node was deleted and made
  // again. A node already matched in this listing must not be matched a second time.
  const int inserts = CheckerOf(tree).Inserts();
  tree->UpdateTree();
  ASSERT_EQ(Root(tree)->Count(), 3);
  EXPECT_EQ(Root(tree)->Item(1), first);
  EXPECT_EQ(Root(tree)->Item(2), second);
  EXPECT_EQ(CheckerOf(tree).Inserts(), inserts) << "each twin matched its own node";
}

TEST_F(EnumerationTest, AnItemGoneBeforeItsAttributesIsShownWithout) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Fleeting").VanishWhenListed().AddFolder("Inner");
  TNestora* tree = DesktopControl();
  ASSERT_EQ(Root(tree)->Count(), 1);
  const auto* node = AsShellNode(Root(tree)->Item(0));
  // The item is gone when its attributes are asked for, so they read 0. Without the subfolder flag
  // there is no button, although Inner lies below.
  EXPECT_EQ(node->NodeInfo.Attributes, 0u);
  EXPECT_FALSE(node->HasChildren());
}

TEST_F(EnumerationTest, TheHostRefusingAFileRemovesItsNode) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode place = ns.Root().AddFolder("Place").SetPath("C:\\Place");
  place.AddFile("keep.txt");
  place.AddFile("drop.txt");
  TNestora* tree = DesktopControl({TF_FOLDERS, TF_NONFOLDERS});
  TShellNode* node = Child(Root(tree), "Place");
  node->Expand(false);
  ASSERT_EQ(node->Count(), 2);
  TTreeNode* kept = Child(node, "keep.txt");
  // Set only after the first listing, so drop.txt already has a node and the refusal has to delete
  // it, not merely prevent it. The name is a full path, hence the comparison of its end.
  tree->OnFileAdd = TOnFileAddEvent([](const std::string& name, LONG attributes, bool& allow) {
    EXPECT_NE(attributes & static_cast<LONG>(SFGAO_FILESYSTEM), 0);
    if (name.ends_with("drop.txt")) allow = false;
  });
  tree->UpdateTree();
  EXPECT_EQ(Texts(node), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(Child(node, "keep.txt"), kept);
}

TEST_F(EnumerationTest, NoHostIsAskedAtDesignTime) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Place").SetPath("C:\\Place").AddFile("a.txt");
  TNestora* tree = NewControl();
  // Set before the window exists, so the tree is built at design time from the start.
  tree->SetDesigning(true);
  tree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  int asked = 0;
  tree->OnFileAdd = TOnFileAddEvent([&](const std::string&, LONG, bool& allow) {
    ++asked;
    // Would refuse every file, so a.txt in the tree also shows that no answer of the handler was
    // used.
    allow = false;
  });
  tree->HandleNeeded();
  TShellNode* node = Child(Root(tree), "Place");
  node->Expand(false);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(HasChild(node, "a.txt"));
}

TEST_F(EnumerationTest, AnExceptionFromTheHostClosesTheListingAndDeletesNothing) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode place = ns.Root().AddFolder("Place").SetPath("C:\\Place");
  place.AddFile("a.txt");
  place.AddFile("b.txt");
  place.AddFile("c.txt");
  TNestora* tree = DesktopControl({TF_FOLDERS, TF_NONFOLDERS});
  TShellNode* node = Child(Root(tree), "Place");
  node->Expand(false);
  ASSERT_EQ(node->Count(), 3);
  // A completed listing would now delete c.txt and add 0.txt. The new file is delivered last,
  // after b.txt, where the handler throws, so neither change may happen.
  place.Child("c.txt").Remove();
  place.AddFile("0.txt");
  ui.Reset();
  Screen->SetCursor(crDefault);
  tree->OnFileAdd = TOnFileAddEvent([](const std::string& name, LONG, bool&) {
    if (name.ends_with("b.txt")) throw std::runtime_error("host failed");
  });
  // Called directly so that the exception reaches the test straight from the listing.
  EXPECT_THROW(tree->UpdateSubNodes(node, false), std::runtime_error);
  // The clean-up is the same as after a good listing: the update bracket is closed, the cursor
  // restored and messages dispatched once.
  EXPECT_EQ(tree->Items()->UpdateCount(), 0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(ui.ProcessMessagesCalls(), 1);
  EXPECT_TRUE(HasChild(node, "c.txt")) << "no deletion in a listing that failed";
  EXPECT_FALSE(HasChild(node, "0.txt")) << "items after the failing one are not handled";
  // Still a.txt, b.txt and c.txt.
  EXPECT_EQ(node->Count(), 3);
}

TEST_F(EnumerationTest, WithoutUpdAutoAListedNodeIsNotListedAgainOnExpansion) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode parent = ns.Root().AddFolder("Parent");
  parent.AddFolder("One");
  TNestora* tree = DesktopControl();
  tree->SetUpdAuto(false);
  TShellNode* node = Child(Root(tree), "Parent");
  node->Expand(false);
  node->Collapse(false);
  // Added while the node is collapsed but already listed, so only a new enumeration could find it.
  parent.AddFolder("Two");
  const int enums = ns.Calls().EnumObjects;
  node->Expand(false);
  EXPECT_EQ(ns.Calls().EnumObjects, enums);
  EXPECT_EQ(Texts(node), std::vector<std::string>{"One"});
  // An explicit refresh lists the node again whatever UpdAuto says.
  tree->UpdateTree();
  EXPECT_EQ(Texts(node), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(EnumerationTest, UpdAutoRecRefreshesEveryPopulatedDescendant) {
  MemoryNamespace& ns = UseMemoryNamespace();
  MemoryNode top = ns.Root().AddFolder("Top");
  MemoryNode listed = top.AddFolder("Listed");
  listed.AddFolder("Old");
  top.AddFolder("Unlisted").AddFolder("Never");
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Top");
  node->Expand(false);
  // Gives Listed child nodes, while Unlisted stays without any; the recursive refresh goes by this
  // difference.
  Child(node, "Listed")->Expand(false);
  node->Collapse(true);
  listed.AddFolder("New");
  tree->SetUpdAutoRec(true);
  const int enums = ns.Calls().EnumObjects;
  node->Expand(false);
  EXPECT_EQ(Texts(Child(node, "Listed")), (std::vector<std::string>{"New", "Old"}));
  EXPECT_FALSE(Child(node, "Listed")->Expanded()) << "refreshed while collapsed";
  EXPECT_EQ(Child(node, "Unlisted")->Count(), 0);
  // One enumeration for Top and one for Listed. Unlisted was never populated, so it is left for
  // its own expansion.
  EXPECT_EQ(ns.Calls().EnumObjects, enums + 2) << "Top and Listed only";
}

TEST_F(EnumerationTest, RefusingTheExpansionListsNothing) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Parent").AddFolder("Inner");
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Parent");
  // Asked before anything is listed, so a refusal costs no enumeration and leaves the node marked
  // as not listed.
  tree->OnExpanding = TTVExpandingEvent([](TObject*, TTreeNode*, bool& allow) { allow = false; });
  const int enums = ns.Calls().EnumObjects;
  node->Expand(false);
  EXPECT_EQ(ns.Calls().EnumObjects, enums);
  EXPECT_FALSE(node->Expanded());
  EXPECT_FALSE(node->NodeInfo.Enumerated);
  EXPECT_EQ(node->Count(), 0);
}

TEST_F(EnumerationTest, OverlaySettersRenewListedNodesButNotTheRoot) {
  MemoryNamespace& ns = UseMemoryNamespace();
  // Both shared and a link, though a node shows one overlay at a time. Shared (0) wins; with it
  // off the link overlay (1) appears, and with both off the index is -1.
  ns.Root().AddFolder("Shared").SetAttributes(SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK);
  TNestora* tree = DesktopControl();
  TShellNode* node = Child(Root(tree), "Shared");
  EXPECT_EQ(node->OverlayIndex(), 0);
  tree->SetShowSharedOverlay(false);
  EXPECT_EQ(node->OverlayIndex(), 1);
  tree->SetShowLinkOverlay(false);
  EXPECT_EQ(node->OverlayIndex(), -1);
  EXPECT_EQ(Root(tree)->OverlayIndex(), -1) << "the root has no attributes";
  const int enums = ns.Calls().EnumObjects;
  tree->SetShowLinkOverlay(false);
  // The same options the control already has, so this is no change either.
  tree->SetOptions({TF_FOLDERS});
  EXPECT_EQ(ns.Calls().EnumObjects, enums) << "unchanged values do not refresh";
}

TEST_F(EnumerationTest, SettersBeforeTheRootOnlyStore) {
  MemoryNamespace& ns = UseMemoryNamespace();
  // No window has been made, so there is no root yet and each setter has nothing to refresh.
  TNestora* tree = NewControl();
  tree->UpdateTree();
  tree->SetOptions({TF_NONFOLDERS});
  tree->SetShowVirtualFolders(false);
  tree->SetShowSharedOverlay(false);
  tree->SetShowLinkOverlay(false);
  EXPECT_EQ(ns.Calls().EnumObjects, 0);
  EXPECT_EQ(tree->Options(), TVisOptions{TF_NONFOLDERS});
  EXPECT_FALSE(tree->ShowVirtualFolders());
}

TEST_F(EnumerationTest, EmptyOptionsListNothing) {
  MemoryNamespace& ns = UseMemoryNamespace();
  ns.Root().AddFolder("Folder");
  ns.Root().AddFile("file.txt");
  // No options give enumeration flags of 0, so neither the folder nor the file is delivered and
  // the root loses its button too.
  TNestora* tree = DesktopControl({});
  EXPECT_EQ(Root(tree)->Count(), 0);
  EXPECT_FALSE(Root(tree)->HasChildren());
}

}  // namespace
