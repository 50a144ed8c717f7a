/*
 * Offers the two path conversions over the process's current drive map, with an empty string where
 * there is no answer.
 */
#include "shellapi/host_paths.h"

#include "desktop/drive_map.h"

std::string WindowsPathToHost(const std::string& path) {
  return shellns::WindowsToHostPath(*shellns::Drives(), path).value_or(std::string());
}

std::string HostPathToWindows(const std::string& path) {
  return shellns::HostToWindowsPath(*shellns::Drives(), path).value_or(std::string());
}
