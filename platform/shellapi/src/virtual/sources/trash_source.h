// The home Trash as the freedesktop.org Trash layout 1.0 keeps it: what lies in
// Trash/files, described by the matching Trash/info/NAME.trashinfo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shellns {

struct TrashEntry {
  std::string file_name;       // the entry's name in Trash/files
  std::string original_path;   // where it was deleted from, decoded
  std::int64_t deletion_time;  // seconds since the epoch; 0 when not given
  bool is_folder;
};

// $XDG_DATA_HOME/Trash.
std::string HomeTrashDir();

// Entries without a readable info file, whose info file has no absolute
// Path, or whose name is "", "." or ".." are left out; a missing Trash is
// empty. An info file unchanged since the last reading of the same Trash
// (by its stat) is not read again.
std::vector<TrashEntry> ReadTrash(const std::string& trash_dir);

}  // namespace shellns
