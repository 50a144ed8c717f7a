// The recently used files of the desktop (recently-used.xbel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shellns {

struct RecentEntry {
  std::string path;   // a local file or folder that exists
  std::int64_t time;  // the latest use, microseconds since the epoch
  bool is_folder;
};

// $XDG_DATA_HOME/recently-used.xbel.
std::string RecentFilePath();

// Local entries that still exist, most recent first; remote ones and a file
// that cannot be read give nothing.
std::vector<RecentEntry> ReadRecent(const std::string& xbel_path);

}  // namespace shellns
