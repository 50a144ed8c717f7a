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
// The name of the icon of a file's type, as IconForFile finds it for a name
// whose type it has not cached. Any thread may call it (a listing's stat
// threads do); the text lasts as long as the process.
const char* GuessIconName(std::string_view name);
// What GuessIconName said for the entry a listing just handed out: the next
// IconForFile for that name takes it instead of its cache.
void HintIconName(std::string_view name, const char* icon_name);
// The description of a file's type ("PNG image"), by which files sort by type.
std::string TypeNameForFile(std::string_view name);

}  // namespace shellns
