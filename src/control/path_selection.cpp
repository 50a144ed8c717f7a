// The Path property: the selected item's file-system path.
#include "control/nestora.h"

std::string TNestora::GetPath() const {
  const auto* node = dynamic_cast<const TShellNode*>(Selected());
  return node ? node->GetNodePath() : std::string();
}

// Selecting an item by its path walks the tree down to it; until that walk
// exists, a path set here selects nothing.
void TNestora::SetPath(const std::string&) {}
