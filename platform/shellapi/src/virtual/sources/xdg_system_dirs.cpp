/*
 * Reads the shared data folders and the runtime folder from the environment, passing on only
 * absolute paths and keeping no state between calls.
 */
#include "virtual/sources/xdg_system_dirs.h"

#include <cstdlib>

namespace shellns {
namespace {

// Relative paths are invalid by the base directory rules and ignored.
bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace

std::vector<std::string> XdgDataDirs() {
  std::vector<std::string> dirs;
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string list = value != nullptr ? value : "";
  std::size_t start = 0;
  // An empty last piece still gets a turn: "/a::b" splits into "/a", "" and "b", and only "/a" is
  // kept.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    if (IsAbsolute(dir)) dirs.push_back(std::move(dir));
    start = end + 1;
  }
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

std::string XdgRuntimeDir() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  return value != nullptr && IsAbsolute(value) ? value : "";
}

}  // namespace shellns
