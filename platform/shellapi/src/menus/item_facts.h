// The facts a Properties dialog lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/window_services.h"

namespace shellns {

// Name, kind, location, size (contents for a folder), modified, permissions,
// owner; only what can be read.
std::vector<ItemFact> FileFacts(const std::string& path);
// The file system at root: its type, size and free space.
std::vector<ItemFact> FileSystemFacts(const std::string& root);
// "4.2 kB (4,200 bytes)".
std::string SizeText(std::uint64_t bytes);
// Local time, "2026-12-25 14:03".
std::string TimeText(std::int64_t seconds);

}  // namespace shellns
