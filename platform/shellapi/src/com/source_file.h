// The files the shell reads for itself: settings, bookmarks, the recent
// list, the Trash's info files, desktop entries and the mount table. Each
// is opened without blocking (a FIFO put in its place would hang the open),
// must be a regular file (checked on the open descriptor, so nothing can
// be swapped in between) and is read up to kMaxSourceFileBytes; beyond
// that, as for a FIFO or a device, the source counts as unreadable and
// stderr says so once per path. A missing file is silent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace shellns {

// Far above any real settings file or mount table, small enough that an
// endless or huge file cannot exhaust memory.
constexpr std::size_t kMaxSourceFileBytes = 16u << 20;

std::optional<std::string> ReadSourceFile(const std::string& path);

}  // namespace shellns
