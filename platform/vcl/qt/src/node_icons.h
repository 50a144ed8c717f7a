// The icons of tree nodes: the system image list's icon names looked up in
// the icon theme, the overlay emblem drawn onto the icon's corner, each
// composition made once per (index, overlay).
#pragma once

#include <QIcon>
#include <unordered_map>

#include "winapi/types.h"

class TNodeIcons {
 public:
  // The view's icon size; each icon is made at this size and twice it.
  static constexpr int IconSize = 16;

  void SetImageList(HIMAGELIST list);
  HIMAGELIST ImageList() const { return FList; }
  // A null icon without an image list or for an index it does not have;
  // overlay -1 for none.
  QIcon Icon(int index, int overlay);

 private:
  QIcon Compose(int index, int overlay) const;

  HIMAGELIST FList = nullptr;
  std::unordered_map<long long, QIcon> FCache;
};

// The theme's icon of that name, else of the names it stands under
// ("text-x-csrc", then "text-x", then "text"), as desktop toolkits do.
QIcon ThemeIcon(const QString& name);
