// The desktop's shared data folders and the session's runtime folder, read
// from the environment at each call.
#pragma once

#include <string>
#include <vector>

namespace shellns {

// Each of $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
std::vector<std::string> XdgDataDirs();
// $XDG_RUNTIME_DIR; empty when it is not set.
std::string XdgRuntimeDir();

}  // namespace shellns
