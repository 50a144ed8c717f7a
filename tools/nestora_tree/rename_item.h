// nestora-tree --rename: renames one item through the control's node.
#pragma once

#include <string>

class TNestora;
class THeadless;

// Finds the item at path (a folder, or a file the tree shows), renames it
// to name and prints its new Path. A refusal prints the shell's reason, as
// its message box gave it, to standard error. The exit status: 0 or 1.
int RenameItem(TNestora& tree, THeadless& ui, const std::string& path, const std::string& name);
