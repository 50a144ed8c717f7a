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

// The longest prefix of path that ends in "\\", is shorter than path and
// names an existing directory; failing that, the longest such prefix no
// longer than the drive part (existing or not), or the empty string.
// Stripping one level after the other would probe every level, each probe
// reading the whole path: quadratic. But below a component other than "..",
// a directory exists only if its parent does, so within a run of prefixes
// free of ".." the existing ones come first and a binary search finds the
// last of them: O(log n) probes per run.
std::string NearestExistingPrefix(const std::string& path, std::size_t driveSize) {
  std::vector<std::size_t> ends;  // lengths of the candidate prefixes, ascending
  std::size_t fallback = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (path[i] != '\\') continue;
    if (i + 1 <= driveSize) fallback = i + 1;
    else ends.push_back(i + 1);
  }
  const auto exists = [&](std::size_t k) { return DirExists(path.substr(0, ends[k])); };
  // A run starts at the first candidate and after every ".." component.
  const auto startsRun = [&](std::size_t k) {
    return k == 0 || path.compare(ends[k - 1], ends[k] - ends[k - 1], "..\\") == 0;
  };
  for (std::size_t last = ends.size(); last > 0;) {
    std::size_t first = last - 1;
    while (!startsRun(first)) --first;
    if (exists(first)) {
      std::size_t lo = first;  // exists
      std::size_t hi = last;   // the first index known not to, or the run's end
      while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (exists(mid) ? lo : hi) = mid;
      }
      return path.substr(0, ends[lo]);
    }
    last = first;
  }
  return path.substr(0, fallback);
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
  if (!DirExists(r)) r = NearestExistingPrefix(path, drive.size());
  if (!DirExists(r)) r = "C:\\";
  if (r.size() > 2 && r[1] == ':' && r[2] != '\\') r = DriveDirectory(r[0]) + r.substr(2);
  return r;
}
