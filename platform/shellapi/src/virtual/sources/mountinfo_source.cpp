#include "virtual/sources/mountinfo_source.h"

#include <dirent.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdlib>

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

std::string MountInfoPath() {
  const char* path = std::getenv("NESTORA_MOUNTINFO");
  return (path != nullptr && path[0] != '\0') ? path : "/proc/self/mountinfo";
}

std::string GvfsDir() {
  std::string runtime = XdgRuntimeDir();
  return runtime.empty() ? runtime : runtime + "/gvfs";
}

std::vector<NetworkShare> ReadNetworkShares(const std::string& mountinfo_path,
                                            const std::string& gvfs_dir) {
  std::vector<NetworkShare> shares;
  const std::optional<std::string> text = ReadSourceFile(mountinfo_path);
  if (!text) return shares;
  bool gvfs_mounted = false;
  for (MountEntry& mount : ParseMountInfo(*text)) {
    if (!gvfs_dir.empty() && mount.mount_point == gvfs_dir) {
      gvfs_mounted = mount.fs_type == kGvfsType;
      continue;
    }
    std::erase_if(shares, [&](const NetworkShare& s) { return s.path == mount.mount_point; });
    if (IsNetworkType(mount.fs_type)) {
      shares.push_back({LastPart(mount.mount_point), mount.mount_point, mount.fs_type});
    }
  }
  if (gvfs_mounted) AddGvfsShares(gvfs_dir, &shares);
  return shares;
}

}  // namespace shellns
