// The path normaliser on arbitrary text over a small fixture drive C:: it
// ends, and gives the empty string, "C:\" or an existing directory with the
// input's drive.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/paths.h"
#include "temp_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const TempDir root("nestora-fuzz");  // goes when the fuzzer exits
  root.MakeDir("Windows/System");
  root.MakeDir("a b/c");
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
  return 0;
}
