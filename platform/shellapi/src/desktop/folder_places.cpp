/*
 * Gives the Windows path of a host folder through the process's drive map, after checking that the
 * folder exists.
 */
#include "desktop/folder_places.h"

#include <sys/stat.h>

#include "desktop/drive_map.h"
#include "desktop/xdg_dirs.h"

namespace shellns {

std::optional<std::string> WindowsPathOfFolder(const std::string& host) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory passes.
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return HostToWindowsPath(*Drives(), host);
}

std::optional<std::string> DesktopDirectoryPath() {
  return WindowsPathOfFolder(XdgUserDir("DESKTOP"));
}

}  // namespace shellns
