// The system image list: the namespace's icons, with the shared and the
// link emblem as its overlays.
#include "items/icon_names.h"
#include "shellapi/image_list.h"

namespace {

constexpr const char* kOverlays[] = {"emblem-shared", "emblem-symbolic-link"};

}  // namespace

HIMAGELIST SystemImageList() {
  static const HIMAGELIST list = ImageList_Create(kOverlays);
  return list;
}

namespace shellns {

KeptIcon KeepIcon(std::string_view name) {
  return ImageList_KeepIcon(SystemImageList(), name);
}

}  // namespace shellns
