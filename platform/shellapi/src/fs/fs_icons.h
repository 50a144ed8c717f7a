// Icons and type names of files, guessed from the name alone: reading
// content would cost more than the rest of a listing.
#pragma once

#include <string>
#include <string_view>

#include "items/icon_names.h"

namespace shellns {

inline constexpr const char* kBrokenLinkIcon = "text-x-generic";

// The freedesktop icon of a file's type.
KeptIcon IconForFile(std::string_view name);
// The description of a file's type ("PNG image"), by which files sort by type.
std::string TypeNameForFile(std::string_view name);

}  // namespace shellns
