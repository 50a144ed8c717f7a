// Mounted network file systems, as the kernel's mount table lists them.
#pragma once

#include <string>
#include <vector>

#include "desktop/mount_table.h"

namespace shellns {

struct NetworkShare {
  std::string name;  // the last part of its path
  std::string path;
  std::string fs_type;
};

// NFS, SMB and SSH mounts, and the shares below the GVfs FUSE mount at
// gvfs_dir (its entries' names only, nothing below them is read). A later
// mount over the same point hides the earlier one.
std::vector<NetworkShare> ReadNetworkShares(const std::string& mountinfo_path,
                                            const std::string& gvfs_dir);

// $XDG_RUNTIME_DIR/gvfs; empty without a runtime directory.
std::string GvfsDir();

}  // namespace shellns
