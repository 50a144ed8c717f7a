#include "control/nestora.h"
#include "control/shell_node.h"
#include "shellapi/shell.h"

namespace {

// The overlay images of the system image list.
constexpr int kSharedOverlay = 0;
constexpr int kLinkOverlay = 1;
constexpr int kNoOverlay = -1;

// The icon index for the item; -1 (no image) when the shell gives none.
int IconIndex(LPCITEMIDLIST absolute, UINT flags) {
  // Only the icon is asked for and read: the rest of the record (352
  // bytes) is left unset.
  SHFILEINFOA info;
  info.iIcon = -1;
  SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof info, flags);
  return info.iIcon;
}

}  // namespace

void TNestora::SetNodeImages(TShellNode* node) const {
  const LPCITEMIDLIST absolute = node->NodeInfo.AbsolutePidl;
  int icon = IconIndex(absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL);
  node->SetImageIndex(icon);
  if (node->HasAttribute(SFGAO_FOLDER)) {
    icon = IconIndex(absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON);
  }
  node->SetSelectedIndex(icon);

  int overlay = kNoOverlay;
  if (FShowSharedOverlay && node->HasAttribute(SFGAO_SHARE)) {
    overlay = kSharedOverlay;
  } else if (FShowLinkOverlay && node->HasAttribute(SFGAO_LINK)) {
    overlay = kLinkOverlay;
  }
  node->SetOverlayIndex(overlay);
}
