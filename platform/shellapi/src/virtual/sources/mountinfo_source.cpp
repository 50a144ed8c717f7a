/*
 * Collects network shares from two places: mounts of a network type, and the names directly below
 * the GVfs mount. ReadNetworkShares walks the table backwards to settle which mount is on top at
 * each point, restores the table's order, then appends the GVfs names. A table that cannot be read
 * gives an empty list.
 */
#include "virtual/sources/mountinfo_source.h"

#include <dirent.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "com/source_file.h"
#include "desktop/mount_table.h"
#include "fs/dir_stream.h"
#include "virtual/sources/xdg_system_dirs.h"

namespace shellns {
namespace {

constexpr std::array<std::string_view, 5> kNetworkTypes = {"nfs", "nfs4", "cifs", "smb3",
                                                           "fuse.sshfs"};
constexpr std::string_view kGvfsType = "fuse.gvfsd-fuse";

bool IsNetworkType(std::string_view type) {
  return std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end();
}

// Trailing slashes are ignored: for "/mnt/nas/" end is 7 and start is 4, which gives "nas". A path
// of slashes alone comes back unchanged.
std::string LastPart(const std::string& path) {
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path;
  std::size_t start = path.find_last_of('/', end);
  return path.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

void AddGvfsShares(const std::string& gvfs_dir, std::vector<NetworkShare>* shares) {
  DirPtr dir(opendir(gvfs_dir.c_str()));
  if (!dir) return;
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (IsSelfOrParent(d->d_name)) continue;
    shares->push_back({name, gvfs_dir + "/" + name, std::string(kGvfsType)});
  }
}

}  // namespace

std::string GvfsDir() {
  std::string runtime = XdgRuntimeDir();
  return runtime.empty() ? runtime : runtime + "/gvfs";
}

std::vector<NetworkShare> ReadNetworkShares(const std::string& mountinfo_path,
                                            const std::string& gvfs_dir) {
  std::vector<NetworkShare> shares;
  const std::optional<std::string> text = ReadSourceFile(mountinfo_path);
  if (!text) return shares;
  // A later mount over the same point hides the earlier one: walk from
  // the last, keeping the first seen of each point. O(n) with the set.
  const std::vector<MountEntry> mounts = ParseMountInfo(*text);
  // The views point into the strings of mounts, which must stay unchanged while this set is in
  // use.
  std::unordered_set<std::string_view> seen;
  std::optional<bool> gvfs_mounted;
  for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount) {
    if (!gvfs_dir.empty() && mount->mount_point == gvfs_dir) {
      // Walking backwards, the first match is the topmost mount, and it alone decides; the
      // optional tells "not met yet" from "another type".
      if (!gvfs_mounted) gvfs_mounted = mount->fs_type == kGvfsType;
      continue;
    }
    // The point is marked before the type is checked, so a local file system mounted over an NFS
    // one hides it too.
    if (!seen.insert(mount->mount_point).second) continue;
    if (IsNetworkType(mount->fs_type)) {
      shares.push_back({LastPart(mount->mount_point), mount->mount_point, mount->fs_type});
    }
  }
  std::reverse(shares.begin(), shares.end());
  if (gvfs_mounted.value_or(false)) AddGvfsShares(gvfs_dir, &shares);
  return shares;
}

}  // namespace shellns
