// The kernel's mount table, as /proc/PID/mountinfo lists it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shellns {

struct MountEntry {
  std::string mount_point;  // decoded
  std::string fs_type;
  std::string source;  // decoded
};

// $NESTORA_MOUNTINFO (a plain file in its place, for tests), else
// /proc/self/mountinfo.
std::string MountInfoPath();

// The mounts of a mountinfo text, in its order; lines that do not parse are
// skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

}  // namespace shellns
