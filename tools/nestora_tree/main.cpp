// nestora-tree: builds a TNestora on the headless back end from the
// command line's properties and prints the tree it holds.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "control/nestora.h"
#include "rename_item.h"
#include "shell_menu.h"
#include "tree_options.h"
#include "vcl/headless.h"
#include "vcl/loading.h"
#include "vcl/properties.h"

namespace {

bool HasButton(const TTreeNode* node) { return node->HasChildren() || node->Count() > 0; }

// Folders down to levels below node, each through its own expansion.
void ExpandDown(TTreeNode* node, int levels) {
  if (levels <= 0) return;
  for (int i = 0; i < node->Count(); ++i) {
    TTreeNode* child = node->Item(i);
    if (HasButton(child)) child->Expand(false);
    ExpandDown(child, levels - 1);
  }
}

void Print(const TTreeNode* node, int level) {
  std::string line(static_cast<std::size_t>(level) * 2, ' ');
  line += node->Text();
  if (HasButton(node) && !node->Expanded()) line += " [+]";
  std::cout << line << '\n';
  for (int i = 0; i < node->Count(); ++i) Print(node->Item(i), level + 1);
}

int Fail(const std::string& message) {
  std::cerr << "nestora-tree: " << message << '\n' << kTreeUsage;
  return 2;
}

int Run(const TTreeOptions& options) {
  THeadless& ui = InstallHeadless();
  TNestora tree(nullptr);
  {
    // As a form would load it: the values first, then one build.
    TLoadSequence load;
    load.Begin(tree);
    for (std::size_t i = 0; i < options.Properties.size(); ++i) {
      const auto& [property, text] = options.Properties[i];
      try {
        load.SetText(tree, property, text);
      } catch (const EPropertyError&) {
        return Fail(options.Sources[i] + ": bad value '" + text + "'");
      }
    }
    load.Finish();
  }
  if (TTreeNode* root = tree.Items()->GetFirstNode()) ExpandDown(root, options.Depth - 1);
  if (options.HasPath) tree.SetPath(options.Path);
  if (options.Refresh) tree.UpdateTree();
  if (options.HasRename) return RenameItem(tree, ui, options.RenamePath, options.RenameName);
  for (int i = 0; i < tree.Items()->TopLevelCount(); ++i) Print(tree.Items()->TopLevelItem(i), 0);
  std::cout << "Path: " << tree.GetPath() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TTreeOptions options;
  try {
    options = ParseTreeOptions(argc, argv);
  } catch (const EUsageError& e) {
    return Fail(e.what());
  }
  if (options.Help) {
    std::cout << kTreeUsage;
    return 0;
  }
  try {
    if (!options.MenuPath.empty()) return PrintShellMenu(options.MenuPath);
    if (!options.InvokePath.empty()) return InvokeShellVerb(options.InvokePath, options.InvokeVerb);
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "nestora-tree: " << e.what() << '\n';
    return 1;
  }
}
