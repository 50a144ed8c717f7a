#include "rename_item.h"

#include <iostream>

#include "control/nestora.h"
#include "escaped_text.h"
#include "vcl/headless.h"

namespace {

// "C:\dir\" names the same item as "C:\dir"; a drive's root keeps its "\".
std::string WithoutTrailingBackslash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

TShellNode* FindItem(TNestora& tree, const std::string& path) {
  // Path selects the nearest folder; a file is one of its children.
  tree.SetPath(path);
  auto* node = AsShellNode(tree.Selected());
  if (node == nullptr) return nullptr;
  if (node->GetNodePath() == path) return node;
  node->Expand(false);
  for (int i = 0; i < node->Count(); ++i) {
    TShellNode* child = AsShellNode(node->Item(i));
    if (child->GetNodePath() == path) return child;
  }
  return nullptr;
}

int Refused(const std::string& path, const std::string& reason) {
  std::cerr << "nestora-tree: cannot rename " << path << ": " << reason << '\n';
  return 1;
}

}  // namespace

int RenameItem(TNestora& tree, THeadless& ui, const std::string& path, const std::string& name) {
  const std::string wanted = WithoutTrailingBackslash(path);
  TShellNode* node = FindItem(tree, wanted);
  if (node == nullptr) return Refused(path, "no such item in the tree");
  if (node->Parent() == nullptr) return Refused(path, "the root cannot be renamed");
  if (!node->HasAttribute(SFGAO_CANRENAME)) return Refused(path, "the item cannot be renamed");
  const std::size_t shown = ui.MessageBoxes().size();
  if (name != node->Text() && !node->SetDisplaynameName(name)) {
    // The shell's own words, as its message box showed them.
    const auto& boxes = ui.MessageBoxes();
    if (boxes.size() == shown) return Refused(path, "the shell refused the name");
    std::cerr << "nestora-tree: " << boxes.back().Text << '\n';
    return 1;
  }
  tree.SetSelected(node);
  std::cout << "Path: " << Escaped(tree.GetPath()) << '\n';
  return 0;
}
