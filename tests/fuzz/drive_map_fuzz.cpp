// The drive map's setting parser, and its choice among the mounts of a mount
// table, on arbitrary text: no crash, and every map is well formed and maps
// its own roots both ways.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/drive_map.h"
#include "desktop/mount_table.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckMap(const shellns::DriveMap& map) {
  for (std::size_t i = 0; i < map.size(); ++i) {
    const shellns::Drive& d = map[i];
    Check(d.letter >= 'A' && d.letter <= 'Z');
    Check(i == 0 || map[i - 1].letter < d.letter);
    Check(!d.root.empty() && d.root[0] == '/');
    Check(shellns::NormalizeHostPath(d.root) == d.root);
    const std::string drive{d.letter, ':', '\\'};
    Check(shellns::WindowsToHostPath(map, drive) == d.root);
    const auto back = shellns::HostToWindowsPath(map, d.root);
    Check(back.has_value());
    // Two drives may share a root; the path must still land on one of them.
    Check(shellns::WindowsToHostPath(map, *back) == d.root);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto map = shellns::ParseDriveSetting(text, &error)) {
    CheckMap(*map);
    // The input doubles as a path to map both ways.
    if (auto host = shellns::WindowsToHostPath(*map, text)) {
      Check(shellns::HostToWindowsPath(*map, *host).has_value());
    }
    (void)shellns::HostToWindowsPath(*map, text);
  } else {
    Check(!error.empty());
  }
  CheckMap(shellns::DefaultDriveMap(shellns::ParseMountInfo(text)));
  return 0;
}
