// What one stat tells about a folder's entry, and what the folder itself
// tells about the rights of the user in it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace shellns {

struct FsEntry {
  bool is_link = false;
  bool broken = false;  // a link that leads nowhere, or around in a loop
  bool is_dir = false;  // the entry, or the link's target, is a directory
  mode_t mode = 0;      // of the target; of the link itself when broken
  uid_t uid = 0;
  gid_t gid = 0;
  nlink_t nlink = 0;
  dev_t dev = 0;
  off_t size = 0;
  timespec mtime{};
};

// Stats one entry of dirfd. d_type is what readdir said (DT_UNKNOWN when it
// says nothing); a link costs one stat of its target, other kinds one lstat.
// Sets errno and returns false when the entry is gone.
bool StatEntry(int dirfd, const char* name, unsigned char d_type, FsEntry* out);

// The user and the folder, read once per listing.
struct FsFolderContext {
  uid_t euid = 0;
  std::vector<gid_t> groups;  // effective and supplementary
  bool folder_writable = false;
  bool folder_sticky = false;
  uid_t folder_uid = 0;
  bool read_only_mount = false;
  bool remote = false;  // network or FUSE: never probed for subfolders
  dev_t dev = 0;
};

// Reads the context of the folder open at dirfd; false with errno set when it cannot.
bool ReadFolderContext(int dirfd, FsFolderContext* out);

// Whether the user holds a right (R_OK or W_OK) on the entry by its mode bits.
bool UserMay(const FsFolderContext& ctx, const FsEntry& entry, int right);

// Whether the directory name in dirfd has sub-folders: from its link count
// where the file system keeps one, else from a short listing. Remote
// folders and mount points answer yes without a look.
bool HasSubfolder(int dirfd, const char* name, const FsEntry& entry, const FsFolderContext& ctx);

// Sets and maps of names that can be asked with a string_view.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// The names listed in the folder's ".hidden" file, one a line.
NameSet ReadHiddenList(int dirfd);

inline bool IsDotName(std::string_view name) { return !name.empty() && name[0] == '.'; }

}  // namespace shellns
