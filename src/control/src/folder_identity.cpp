#include "folder_identity.h"

#include <sys/stat.h>

#include "shellapi/host_paths.h"

TFolderIdentity IdentityOnDisk(const TShellNode* node) {
  const std::string path = node->GetNodePath();
  if (path.empty()) return {};
  const std::string host = WindowsPathToHost(path);
  struct stat st{};
  if (host.empty() || stat(host.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
