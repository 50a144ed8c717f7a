// Icon names as folders hand them out: static text, or a name the system
// image list keeps for the process's life, so that callers may hold the
// pointer without a copy.
#pragma once

#include <string_view>

#include "winapi/image_list.h"

namespace shellns {

// An icon of the system image list.
using KeptIcon = ImageListIcon;

// The icon of that name, added to the list on first use; none for an empty
// name.
KeptIcon KeepIcon(std::string_view name);
inline KeptIcon KeepIcon(const char* name) {
  return name != nullptr ? KeepIcon(std::string_view(name)) : KeptIcon{};
}

}  // namespace shellns
