// nestora-tree: builds a TNestora on the headless back end from the
// command line's properties and prints the tree it holds.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "control/nestora.h"
#include "escaped_text.h"
#include "rename_item.h"
#include "shell_menu.h"
#include "tree_options.h"
#include "vcl/forms.h"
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

// The node and what is listed below it; with levels 0 the node alone.
void Print(const TTreeNode* node, int level, int levels) {
  std::string line(static_cast<std::size_t>(level) * 2, ' ');
  line += Escaped(node->Text());
  if (HasButton(node) && !node->Expanded()) line += " [+]";
  std::cout << line << '\n';
  if (levels == 0) return;
  for (int i = 0; i < node->Count(); ++i) Print(node->Item(i), level + 1, levels - 1);
}

// Paths as the control gives them back: the drive letter in capitals, no
// separator at the end but the root's.
std::string Comparable(std::string path) {
  if (path.size() >= 2 && path[1] == ':') path[0] = static_cast<char>(std::toupper(path[0]));
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

// The control shows what it falls back to in place of a root or path that
// does not exist; the driver says so, and goes on.
void NoteFallback(const char* what, const std::string& asked, const std::string& shown) {
  if (Comparable(asked) == Comparable(shown)) return;
  std::cerr << "nestora-tree: " << what << " '" << Escaped(asked) << "' does not exist; the tree "
            << "shows '" << Escaped(shown) << "' instead\n";
}

void PrintTree(TNestora& tree, int depth) {
  for (int i = 0; i < tree.Items()->TopLevelCount(); ++i) {
    // --depth 0 asks for the root alone; deeper levels are what was listed.
    Print(tree.Items()->TopLevelItem(i), 0, depth == 0 ? 0 : -1);
  }
  std::cout << "Path: " << Escaped(tree.GetPath()) << '\n';
}

// Turned on before the first print, so that every change after it is seen.
void StartWatching(TNestora& tree) {
  tree.HandleNeeded();
  tree.OnWatchedChange = [](TShellNode* node, LONG kinds) {
    const std::string path = node->GetNodePath();
    std::cout << "changed: " << Escaped(path.empty() ? node->Text() : path) << " (kinds 0x" << std::hex
              << kinds << std::dec << ")" << std::endl;
  };
  tree.SetWatchChanges(true);
}

// Runs the headless loop for seconds, one line per refreshed folder.
void Watch(TNestora& tree, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  tree.SetWatchChanges(false);
}

int Fail(const std::string& message) {
  std::cerr << "nestora-tree: " << message << '\n' << TreeUsage();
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
  // The built root is selected: its path is the root the tree shows.
  if (!options.RootDir.empty()) NoteFallback("root", options.RootDir, tree.GetPath());
  if (TTreeNode* root = tree.Items()->GetFirstNode()) ExpandDown(root, options.Depth - 1);
  if (options.HasPath) {
    tree.SetPath(options.Path);
    NoteFallback("path", options.Path, tree.GetPath());
  }
  if (options.Refresh) tree.UpdateTree();
  if (options.HasRename) return RenameItem(tree, ui, options.RenamePath, options.RenameName);
  if (options.WatchSeconds > 0) StartWatching(tree);
  PrintTree(tree, options.Depth);
  if (options.WatchSeconds > 0) {
    // Whoever reads the output sees the first tree while the watch runs.
    std::cout.flush();
    Watch(tree, options.WatchSeconds);
    PrintTree(tree, options.Depth);
  }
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
    std::cout << TreeUsage();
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
