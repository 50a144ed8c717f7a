// The kernel services over POSIX: Windows paths go through the drive map.
#include "shellapi/kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "desktop/drive_map.h"

namespace {

using shellns::IsPathSeparator;

std::atomic<UINT> error_mode{0};

// Gives nothing when getcwd fails, which includes a path too long for the buffer, or when the
// directory lies outside every drive.
std::optional<std::string> CurrentWindowsDirectory(const shellns::DriveMap& map) {
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return std::nullopt;
  return shellns::HostToWindowsPath(map, buf);
}

// The host path of a Windows path of any form: with a drive, relative to
// the current directory or to its drive's root. UNC paths name nothing here.
std::optional<std::string> HostPathOf(const shellns::DriveMap& map, std::string_view path) {
  if (path.empty() || (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))) {
    return std::nullopt;
  }
  const bool has_drive = path.size() >= 2 && path[1] == ':';
  // "X:" alone and "X:\name" need no current directory and are converted directly.
  if (has_drive && (path.size() == 2 || IsPathSeparator(path[2]))) {
    return shellns::WindowsToHostPath(map, path);
  }
  const std::optional<std::string> cwd = CurrentWindowsDirectory(map);
  std::string full;
  if (has_drive) {
    // "X:name" is relative to the current directory when that is on X:.
    const bool on_that_drive = cwd && std::toupper(static_cast<unsigned char>((*cwd)[0])) ==
                                          std::toupper(static_cast<unsigned char>(path[0]));
    // In "D:\work", "d:a.txt" becomes "D:\work\a.txt", while "C:a.txt" falls back to the root of
    // its drive, "C:\a.txt".
    full = on_that_drive ? *cwd + "\\" + std::string(path.substr(2))
                         : std::string(path.substr(0, 2)) + "\\" + std::string(path.substr(2));
  } else if (!cwd) {
    return std::nullopt;
  } else if (IsPathSeparator(path[0])) {
    // Keeps only the drive of the current directory: in "D:\work", "\tmp" becomes "D:\tmp".
    full = cwd->substr(0, 2) + std::string(path);
  } else {
    full = *cwd + "\\" + std::string(path);
  }
  return shellns::WindowsToHostPath(map, full);
}

}  // namespace

// Stores the new mode and returns the one before it in a single atomic step.
UINT SetErrorMode(UINT uMode) { return error_mode.exchange(uMode); }

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) return INVALID_FILE_ATTRIBUTES;
  const auto map = shellns::Drives();
  const std::optional<std::string> host = HostPathOf(*map, lpFileName);
  struct stat st;
  // stat follows links, so a dangling link is reported as missing.
  if (!host || stat(host->c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  DWORD attrs = 0;
  if (S_ISDIR(st.st_mode)) attrs |= FILE_ATTRIBUTE_DIRECTORY;
  // AT_EACCESS asks for the effective user, whose rights decide real writes; the default would ask
  // for the real user.
  if (faccessat(AT_FDCWD, host->c_str(), W_OK, AT_EACCESS) != 0) attrs |= FILE_ATTRIBUTE_READONLY;
  const std::size_t slash = host->rfind('/');
  // The host path is absolute, so a slash is always found; "/" has no name after it and is never
  // hidden.
  if (host->size() > slash + 1 && (*host)[slash + 1] == '.') attrs |= FILE_ATTRIBUTE_HIDDEN;
  struct stat link;
  // A second look with lstat is needed because stat has already followed the link.
  if (lstat(host->c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    attrs |= FILE_ATTRIBUTE_REPARSE_POINT;
  }
  // FILE_ATTRIBUTE_NORMAL stands only alone, when no other attribute applies.
  return attrs == 0 ? FILE_ATTRIBUTE_NORMAL : attrs;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  const std::optional<std::string> cwd = CurrentWindowsDirectory(*shellns::Drives());
  if (!cwd) return 0;
  const auto length = static_cast<DWORD>(cwd->size());
  // The needed size counts the terminator, the length on success does not: "C:\tmp" needs a buffer
  // of 7 and then returns 6.
  if (lpBuffer == nullptr || nBufferLength <= length) return length + 1;
  std::memcpy(lpBuffer, cwd->c_str(), cwd->size() + 1);
  return length;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  if (lpPathName == nullptr) return FALSE;
  const std::optional<std::string> host = HostPathOf(*shellns::Drives(), lpPathName);
  // chdir moves the whole process, so relative paths in every thread follow.
  return host && chdir(host->c_str()) == 0 ? TRUE : FALSE;
}
