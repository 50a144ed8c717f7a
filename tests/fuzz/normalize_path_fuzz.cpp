// The path normaliser on arbitrary text over a small fixture drive C:: it
// ends, and gives the empty string, "C:\" or an existing directory with the
// input's drive, the same one as stripping level after level finds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/paths.h"
#include "temp_dir.h"

namespace {

// The plain way; a drive-relative answer ("C:x") is left to the unit tests.
std::string StripLevelByLevel(const std::string& path) {
  std::string r = path;
  const std::string drive = AddBackslash(GetPathDrive(path));
  if (!DirExists(r)) {
    while (r.find('\\') != std::string::npos) {
      if (r.back() == '\\') r.pop_back();
      const auto slash = r.rfind('\\');
      r.resize(slash == std::string::npos ? 0 : slash + 1);
      if (r.size() <= drive.size() || DirExists(r)) break;
    }
  }
  return DirExists(r) ? r : "C:\\";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const TempDir root("nestora-fuzz");  // goes when the fuzzer exits
  root.MakeDir("Windows/System");
  root.MakeDir("a b/c");
  root.MakeFile("Windows/file");
  setenv("NESTORA_DRIVES", ("C:=" + root.path()).c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  if (path.find('\0') != std::string::npos) return 0;  // not a C string
  const std::string result = NormalizePath(path);
  const std::string drive = GetPathDrive(path);
  if (path.empty() || drive.empty()) {
    if (!result.empty()) std::abort();
    return 0;
  }
  if (result.empty()) std::abort();
  if (result != "C:\\" && !DirExists(result)) std::abort();
  const std::string plain = StripLevelByLevel(path);
  const bool relative = plain.size() > 2 && plain[1] == ':' && plain[2] != '\\';
  if (!relative && result != plain) std::abort();
  return 0;
}
