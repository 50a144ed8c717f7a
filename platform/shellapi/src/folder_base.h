// What every folder of this namespace offers beyond IShellFolder.
#pragma once

#include <string>

#include "shellapi/interfaces.h"

namespace shellns {

class NamespaceFolder : public ComObject<IShellFolder> {
 public:
  // The freedesktop icon name of one child item, closed or open.
  virtual std::string IconName(LPCITEMIDLIST child, bool open) = 0;
};

}  // namespace shellns
