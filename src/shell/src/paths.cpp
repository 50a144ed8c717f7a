#include "shell/paths.h"

#include <cctype>
#include <vector>

#include "shellapi/kernel.h"

namespace {

// Restores the previous error mode however the scope is left.
class CriticalErrorsFailed {
 public:
  CriticalErrorsFailed() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CriticalErrorsFailed() { SetErrorMode(previous_); }
  CriticalErrorsFailed(const CriticalErrorsFailed&) = delete;
  CriticalErrorsFailed& operator=(const CriticalErrorsFailed&) = delete;

 private:
  UINT previous_;
};

std::string CurrentDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return {};
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(n);  // n is the size needed, terminator included
  }
}

// The directory a drive-relative path ("C:name") is resolved against: the
// current directory when it lies on that drive, else the drive's root, as
// DirExists resolves it. With a trailing "\".
std::string DriveDirectory(char drive) {
  const std::string current = CurrentDirectory();
  const auto upper = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  if (current.size() >= 2 && current[1] == ':' && upper(current[0]) == upper(drive)) {
    return AddBackslash(current);
  }
  return std::string{drive, ':', '\\'};
}

}  // namespace

bool DirExists(const std::string& path) {
  DWORD attributes;
  {
    CriticalErrorsFailed guard;
    attributes = GetFileAttributesA(path.c_str());
  }
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string GetPathDrive(const std::string& path) {
  if (path.empty()) return {};
  if (path.starts_with("\\\\")) {
    const std::string server = path.substr(2);
    const auto slash = server.find('\\');
    return "\\\\" + (slash == std::string::npos ? server : server.substr(0, slash + 1));
  }
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

std::string AddBackslash(const std::string& path) {
  if (path.size() > 1 && path.back() != '\\') return path + '\\';
  return path;
}

std::string NormalizePath(const std::string& path) {
  std::string r = path;
  const std::string drive = AddBackslash(GetPathDrive(path));
  if (r.empty() || drive.empty()) return {};
  if (!DirExists(r)) {
    while (r.find('\\') != std::string::npos) {
      if (r.back() == '\\') r.pop_back();
      const auto slash = r.rfind('\\');
      r.resize(slash == std::string::npos ? 0 : slash + 1);
      if (r.size() <= drive.size() || DirExists(r)) break;
    }
  }
  if (!DirExists(r)) r = "C:\\";
  if (r.size() > 2 && r[1] == ':' && r[2] != '\\') r = DriveDirectory(r[0]) + r.substr(2);
  return r;
}
