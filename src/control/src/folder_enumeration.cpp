// Listing a node's folder and reconciling its children with what the shell
// lists: expansion, refresh and the handling of each listed item.
#include <exception>

#include "child_lookup.h"
#include "control/nestora.h"
#include "folder_listing.h"
#include "shell/file_masks.h"
#include "shell/item_id_list.h"
#include "shell/owned_pidl.h"
#include "shell/shell_names.h"
#include "vcl/forms.h"
#include "vcl/scope_exit.h"
#include "vcl/sysutils.h"

namespace {

// The attributes asked of every listed item: all capability, display and
// content bits, and SFGAO_VALIDATE, so an item gone since the listing fails.
constexpr SFGAOF kListingAttributes =
    SFGAO_CAPABILITYMASK | SFGAO_DISPLAYATTRMASK | SFGAO_VALIDATE | SFGAO_REMOVABLE |
    SFGAO_COMPRESSED | SFGAO_FILESYSANCESTOR | SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER;
static_assert(kListingAttributes == 0xF70F0177);

bool HasAll(SFGAOF value, SFGAOF bits) { return (value & bits) == bits; }

// The list's items after its first came out in the order of the name
// column, ascending.
bool ListedByName(IEnumIDList* list) {
  ComPtr<IOrderedEnumIDList> ordered;
  LPARAM column = -1;
  return list && SUCCEEDED(list->QueryInterface(IID_IOrderedEnumIDList, ordered.PutVoid())) &&
         ordered && ordered->GetOrderColumn(&column) == S_OK && column == 0;
}

// Every pair of children then compares by the name column (see
// CompareShellNodes).
bool SortsByNameAscending(TFileSortType type, TFileSortOrder order) {
  return type == so_Name && order == so_Ascending;
}

}  // namespace

DWORD GetEnumFlags(TVisOptions options) {
  DWORD flags = 0;
  if (options.Contains(TF_FOLDERS)) flags |= SHCONTF_FOLDERS;
  if (options.Contains(TF_NONFOLDERS)) flags |= SHCONTF_NONFOLDERS;
  if (options.Contains(TF_HIDDEN)) flags |= SHCONTF_INCLUDEHIDDEN;
  return flags;
}

bool TNestora::CanExpand(TTreeNode* node) {
  bool allow = FExpandAllowed;
  TNodeWatch self(*Items(), node);
  // The host's answer takes the place of the base view's.
  OnExpanding(this, node, allow);
  if (!allow || !self) return false;
  auto* shellNode = AsShellNode(node);
  if (FUpdAuto || !shellNode->NodeInfo.Enumerated) {
    // Registered before the listing, so that a change while it runs is
    // told afterwards. A folder found empty stays registered: its first
    // entry gives it children and its button.
    WatchNode(shellNode);
    UpdateSubNodes(node, FUpdAutoRec);
    if (!self) return false;
    shellNode->NodeInfo.Enumerated = true;
  }
  return true;
}

void TNestora::UpdateTree() { UpdateSubNodes(FRootNode, true); }

void TNestora::UpdateSubNodes(TTreeNode* node, bool recurse) {
  if (!node || node->Deleting()) return;
  TNodeWatch self(*Items(), node);
  EnumFolder(AsShellNode(node));
  if (!recurse || !self) return;
  // Each listing dispatches messages, so host code may have deleted or
  // rebuilt part of the tree since: the walk goes on only from live nodes,
  // and stops when the node or the child it stands at is gone.
  TNodeWatch child(*Items(), node->GetFirstChild());
  while (self && child) {
    TTreeNode* current = child.Get();
    if (current->Count() > 0) {
      UpdateSubNodes(current, true);
      if (!self || !child) return;
    }
    child.Reset(current->getNextSibling());
  }
}

void TNestora::EnumFolder(TShellNode* node) {
  // Released after the closing step.
  ComPtr<IShellFolder> folder;
  ComPtr<IEnumIDList> list;
  std::exception_ptr failure;
  {
    const TCursor savedCursor = Screen->Cursor();
    const ScopeExit restoreCursor([savedCursor] { Screen->SetCursor(savedCursor); });
    const TTreeNodesUpdate update(*Items());
    Screen->SetCursor(crHourGlass);
    try {
      ListFolder(node, folder, list);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // After the bracket and the cursor, on every path; not from a guard,
  // because the handlers it runs may throw.
  Application->ProcessMessages();
  if (failure) std::rethrow_exception(failure);
}

void TNestora::ListFolder(TShellNode* node, ComPtr<IShellFolder>& folder,
                          ComPtr<IEnumIDList>& list) {
  // Children sorted by name ascending stand in the order a folder lists in.
  TFolderListing listing(*Items(), node, SortsByNameAscending(FFileSortType, FFileSortOrder));
  folder = node->NodeInfo.ShellFolder;
  bool listed = false;
  int count = 0;
  if (folder) {
    DWORD flags = GetEnumFlags(FOptions);
    // A node without a list of its own always lists its folders.
    if (!node->NodeInfo.RelativePidl) flags |= SHCONTF_FOLDERS;
    const HRESULT hr = folder->EnumObjects(GetMessageHandle(), flags, list.Put());
    if (!listing.Alive()) return;
    listed = hr == S_OK && list;
  }
  if (listed) {
    list->Reset();
    for (;;) {
      LPITEMIDLIST pidl = nullptr;
      ULONG fetched = 0;
      const HRESULT hr = list->Next(1, &pidl, &fetched);
      if (hr != S_OK || fetched != 1 || !listing.Alive()) {
        // A list handed out with a failure code is freed all the same.
        if (fetched == 1) FreePidl(pidl);
        if (!listing.Alive()) return;
        break;
      }
      AddSubfolderToNode(node, pidl, listing);
      ++count;
      if (!listing.Alive()) return;
    }
  }
  node->SetHasChildren(count > 0);
  // When every child was found, nothing went: the walks over the children
  // are skipped.
  if (!listing.AllFound()) {
    KeepRenamedItems(node, listing);
    if (!listing.Alive()) return;
    if (FWatchChanges) HoldLeavingFolders(node);
    // Gone items first: the shell cannot compare an item that no longer
    // exists, and such answers would scramble the order of the others.
    DeleteUnfoundChildren(node);
    if (!listing.Alive()) return;
  }
  if (FWatchChanges && !listing.Added().empty()) NoteArrivedItems(node, listing);
  if (!listing.InListedOrder() || !ListedInSortOrder(list.Get())) {
    SortNode(node, false);
  } else {
    PlaceAmongSorted(node, listing.OutOfOrder());
  }
  WatchChildrenWithoutButton(node);
}

bool TNestora::ListedInSortOrder(IEnumIDList* list) const {
  return SortsByNameAscending(FFileSortType, FFileSortOrder) && ListedByName(list);
}

void TNestora::AddSubfolderToNode(TShellNode* node, LPITEMIDLIST pidl, TFolderListing& listing) {
  TOwnedPidl item(pidl);
  TTreeNodes& items = *Items();
  bool show = true;
  // Held here: host code may delete node, and its folder with it.
  const ComPtr<IShellFolder> folder = node->NodeInfo.ShellFolder;
  const TShellItemName name(folder.Get(), item.get(), SHGDN_NORMAL);
  TNodeWatch existing(items, FindChildByPidl(listing.Children(), item.get()));

  SFGAOF attrs = kListingAttributes;
  LPCITEMIDLIST one = item.get();
  if (folder->GetAttributesOf(1, &one, &attrs) != S_OK) attrs = 0;

  const bool inFileSystem = (attrs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) != 0;
  if (!FShowVirtualFolders && !inFileSystem) show = false;
  if (show && FOptions.Contains(TF_NONFOLDERS) && inFileSystem && !HasAll(attrs, SFGAO_FOLDER)) {
    // The parsing name is the file's full path: the masks test its last
    // part and the host's handler gets it whole.
    const bool asksHost = OnFileAdd.Assigned() && !Designing();
    if (FFileMaskUse || asksHost) {
      const std::string parsing = GetShellItemName(folder.Get(), item.get(), SHGDN_FORPARSING);
      if (FFileMaskUse && !MatchFileMaskList(ExtractFileName(parsing), FMaskList)) show = false;
      if (show) {
        CheckOnFileAdd(parsing, static_cast<LONG>(attrs), show);
        if (!listing.Alive()) return;
      }
    }
  }

  if (!show) {
    if (existing) {
      AsShellNode(existing.Get())->NodeInfo.Found = false;
      listing.Children().PutBackLast();
    }
    return;
  }

  TShellNode* child;
  if (!existing) {
    child = AsShellNode(listing.AddChild(name.View()));
    FillNodeInfo(child, folder.Get(), item.release(), false);
    child->NodeInfo.Enumerated = false;
    listing.NoteAdded(child);
    listing.NoteShown(child, false);
  } else {
    child = AsShellNode(existing.Get());
    listing.NoteShown(child, true);
    child->SetText(name.View());
  }
  child->NodeInfo.Found = true;
  listing.CountFound();
  child->NodeInfo.Attributes = attrs;

  TNodeWatch self(items, child);
  bool expandable = HasAll(attrs, SFGAO_HASSUBFOLDER);
  if (!expandable && FOptions.Contains(TF_NONFOLDERS) && child->NodeInfo.ShellFolder &&
      child->HasAttribute(SFGAO_FOLDER)) {
    expandable = HoldsItems(child->NodeInfo.ShellFolder.Get());
    if (!self || !listing.Alive()) return;
  }
  if (!expandable) {
    child->NodeInfo.Enumerated = false;
    child->DeleteChildren();
    if (!self || !listing.Alive()) return;
  }
  child->SetHasChildren(expandable);
  SetNodeImages(child);
}

bool TNestora::HoldsItems(IShellFolder* folder) {
  // Held here: host code run by the shell may delete the node.
  const ComPtr<IShellFolder> held = ComPtr<IShellFolder>::Share(folder);
  ComPtr<IEnumIDList> list;
  if (FAILED(held->EnumObjects(GetMessageHandle(), GetEnumFlags(FOptions), list.Put())) || !list) {
    return false;
  }
  list->Reset();
  LPITEMIDLIST pidl = nullptr;
  ULONG fetched = 0;
  const bool some = list->Next(1, &pidl, &fetched) == S_OK;
  if (fetched == 1) FreePidl(pidl);
  return some;
}

void TNestora::CheckOnFileAdd(const std::string& fileName, LONG attributes, bool& allow) {
  if (Designing() || !OnFileAdd.Assigned()) return;
  OnFileAdd(fileName, attributes, allow);
}
