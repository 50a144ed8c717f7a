#include "sorting.h"

namespace {

// The state of one sort: all children share the sorted node's folder, so it
// is read once, not per comparison.
struct TChildSort {
  TSortParams Params;
  IShellFolder* Folder;
};

int CompareInFolder(IShellFolder* folder, const TShellNode* node1, const TShellNode* node2,
                    const TSortParams& params) {
  // Without the folder there is nothing to ask: the order stays.
  if (folder == nullptr) return 0;
  const bool files = node1->GetIsFile() && node2->GetIsFile();
  const LPARAM column = files ? params.FileSortType : so_Name;
  const bool reverse = files && params.FileSortOrder == so_Descending;
  const HRESULT hr =
      folder->CompareIDs(column, node1->NodeInfo.RelativePidl, node2->NodeInfo.RelativePidl);
  // Only exactly 1 means "after": the shell's "before" is 0xFFFF, and a
  // failure counts as "before" too.
  const int result = hr == 0 ? 0 : hr == 1 ? 1 : -1;
  return reverse ? -result : result;
}

// The comparison CustomSort calls; data points at the sort's TChildSort.
int CompareForSort(TTreeNode* node1, TTreeNode* node2, std::intptr_t data) {
  const auto& sort = *reinterpret_cast<const TChildSort*>(data);
  return CompareInFolder(sort.Folder, AsShellNode(node1), AsShellNode(node2), sort.Params);
}

}  // namespace

int CompareShellNodes(const TShellNode* node1, const TShellNode* node2, const TSortParams& params) {
  const auto* parent = AsShellNode(node1->Parent());
  if (parent == nullptr) return 1;
  return CompareInFolder(parent->NodeInfo.ShellFolder.Get(), node1, node2, params);
}

void TNestora::PlaceAmongSorted(TTreeNode* node, std::span<TTreeNode* const> strays) {
  // Held for the sort, and read once rather than per comparison.
  const ComPtr<IShellFolder> folder = AsShellNode(node)->NodeInfo.ShellFolder;
  const TChildSort sort{{FFileSortOrder, FFileSortType}, folder.Get()};
  const TTreeNodesUpdate update(*Items());
  node->CustomSortStrays(CompareForSort, reinterpret_cast<std::intptr_t>(&sort), strays);
}

void TNestora::SortNode(TTreeNode* node, bool recurse) {
  if (node == nullptr) return;
  // Held for the sort, and read once rather than per comparison.
  const ComPtr<IShellFolder> folder = AsShellNode(node)->NodeInfo.ShellFolder;
  const TChildSort sort{{FFileSortOrder, FFileSortType}, folder.Get()};
  const TTreeNodesUpdate update(*Items());
  node->CustomSort(CompareForSort, reinterpret_cast<std::intptr_t>(&sort));
  if (recurse) {
    for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
      SortNode(child, true);
    }
  }
}
