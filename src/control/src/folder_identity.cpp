/*
 * Resolves a node's path to a host path and takes its device, inode and birth time from statx,
 * which follows symbolic links here.
 */
#include "folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "shellapi/host_paths.h"

TFolderIdentity IdentityOnDisk(const TShellNode* node) {
  const std::string path = node->GetNodePath();
  if (path.empty()) return {};
  const std::string host = WindowsPathToHost(path);
  struct statx st{};
  if (host.empty() || statx(AT_FDCWD, host.c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0) {
    return {};
  }
  TFolderIdentity identity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino, 0};
  // Not every file system reports a birth time; without it BirthNs stays 0.
  if (st.stx_mask & STATX_BTIME) {
    identity.BirthNs = st.stx_btime.tv_sec * 1'000'000'000LL + st.stx_btime.tv_nsec;
  }
  return identity;
}
