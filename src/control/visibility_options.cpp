// The properties that choose what the listings show; a change refreshes
// the populated tree.
#include "control/nestora.h"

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
