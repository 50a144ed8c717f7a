// The mount table parser on arbitrary text. Seeds in tests/fuzz/corpus/mountinfo;
// run on a copy of them, as libFuzzer adds what it finds to the folder it is given.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "desktop/mount_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto mounts = shellns::ParseMountInfo(text);
  // One mount a line at most, and unescaping never makes a field longer.
  if (mounts.size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {
    std::abort();
  }
  for (const auto& mount : mounts) {
    if (mount.mount_point.size() + mount.fs_type.size() + mount.source.size() > size) std::abort();
  }
  return 0;
}
