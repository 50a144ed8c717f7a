// Listing folders as their nodes expand. Until folders are listed, an
// expansion shows the children a node already has.
#include "control/nestora.h"

bool TNestora::CanExpand(TTreeNode* node) {
  bool allow = FExpandAllowed;
  OnExpanding(this, node, allow);
  return allow;
}

void TNestora::UpdateTree() { UpdateSubNodes(FRootNode, true); }

void TNestora::UpdateSubNodes(TTreeNode*, bool) {}

void TNestora::SetOptions(TVisOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  UpdateTree();
}

void TNestora::SetShowVirtualFolders(bool value) {
  if (value == FShowVirtualFolders) return;
  FShowVirtualFolders = value;
  if (!Reading()) UpdateTree();
}

void TNestora::SetShowSharedOverlay(bool value) {
  if (value == FShowSharedOverlay) return;
  FShowSharedOverlay = value;
  UpdateTree();
}

void TNestora::SetShowLinkOverlay(bool value) {
  if (value == FShowLinkOverlay) return;
  FShowLinkOverlay = value;
  UpdateTree();
}
