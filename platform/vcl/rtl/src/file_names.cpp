/*
 * Cuts the file name or extension off a path.
 */
#include "vcl/sysutils.h"

std::string ExtractFileName(const std::string& path) {
  const auto pos = path.find_last_of("\\:");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtractFileExt(const std::string& path) {
  const auto pos = path.find_last_of(".\\:");
  // In "a.b\c" the last match is the backslash, so there is no extension.
  if (pos == std::string::npos || path[pos] != '.') return {};
  return path.substr(pos);
}
