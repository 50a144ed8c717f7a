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

void TNestora::PlaceAmongSorted(TTreeNode* node, TTreeNode* child) {
  const int at = child->Index();
  const auto other = [&](int k) { return AsShellNode(node->Item(k < at ? k : k + 1)); };
  const TSortParams params{FFileSortOrder, FFileSortType};
  // Before the first of the others that does not go before it, where a
  // stable sort puts it.
  int place = 0;
  for (int end = node->Count() - 1; place < end;) {
    const int mid = place + (end - place) / 2;
    if (CompareShellNodes(other(mid), AsShellNode(child), params) < 0) {
      place = mid + 1;
    } else {
      end = mid;
    }
  }
  if (place == at) return;
  // A sort by place: the others keep their order.
  const auto rank = [&](TTreeNode* n) {
    if (n == child) return 2 * place - 1;
    return 2 * (n->Index() < at ? n->Index() : n->Index() - 1);
  };
  const TTreeNodesUpdate update(*Items());
  node->CustomSort([&](TTreeNode* a, TTreeNode* b, std::intptr_t) { return rank(a) - rank(b); }, 0);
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
