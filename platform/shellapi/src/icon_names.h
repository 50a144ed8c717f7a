// Icon names as folders hand them out: static text, or a name kept for the
// process's life, so that callers may hold the pointer without a copy.
#pragma once

#include <string_view>

namespace shellns {

// The system image list's copy of the name (added to the list on first
// use); nullptr for an empty name.
const char* KeptIconName(std::string_view name);

}  // namespace shellns
