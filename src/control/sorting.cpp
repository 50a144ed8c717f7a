#include "control/sorting.h"

namespace {

// The tree's sort hands each comparison the parameters of the sort.
int CompareForSort(TTreeNode* node1, TTreeNode* node2, std::intptr_t data) {
  return CompareShellNodes(static_cast<const TShellNode*>(node1),
                           static_cast<const TShellNode*>(node2),
                           *reinterpret_cast<const TSortParams*>(data));
}

}  // namespace

int CompareShellNodes(const TShellNode* node1, const TShellNode* node2, const TSortParams& params) {
  const auto* parent = static_cast<const TShellNode*>(node1->Parent());
  if (parent == nullptr) return 1;
  IShellFolder* folder = parent->NodeInfo.ShellFolder.Get();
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

void TNestora::SortNode(TTreeNode* node, bool recurse) {
  if (node == nullptr) return;
  const TSortParams params{FFileSortOrder, FFileSortType};
  Items()->BeginUpdate();
  try {
    node->CustomSort(CompareForSort, reinterpret_cast<std::intptr_t>(&params));
    if (recurse) {
      for (TTreeNode* child = node->GetFirstChild(); child; child = child->getNextSibling()) {
        SortNode(child, true);
      }
    }
  } catch (...) {
    Items()->EndUpdate();
    throw;
  }
  Items()->EndUpdate();
}

void TNestora::SetFileSortType(TFileSortType value) {
  if (value == FFileSortType) return;
  FFileSortType = value;
  SortNode(FRootNode, true);
}

void TNestora::SetFileSortOrder(TFileSortOrder value) {
  if (value == FFileSortOrder) return;
  FFileSortOrder = value;
  SortNode(Items()->GetFirstNode(), true);
}
