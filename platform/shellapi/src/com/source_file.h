// The files the shell reads for itself: settings, bookmarks, the recent
// list, the Trash's info files, desktop entries and the mount table. Each
// is opened without blocking (a FIFO put in its place would hang the open),
// must be a regular file (checked on the open descriptor, so nothing can
// be swapped in between) and is read up to kMaxSourceFileBytes; beyond
// that, as for a FIFO or a device, the source counts as unreadable and
// stderr says so once per path. A missing file is silent.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shellns {

// Far above any real settings file or mount table, small enough that an
// endless or huge file cannot exhaust memory.
constexpr std::size_t kMaxSourceFileBytes = 16u << 20;

std::optional<std::string> ReadSourceFile(const std::string& path);

// The same for the entry name of the open folder dir_fd (whose path
// dir_path names the file in messages), for listings that read one file per
// item; *opened gets the stat of the file read. A symbolic link is followed
// only with follow_links. May be called from several threads.
std::optional<std::string> ReadSourceFileAt(int dir_fd, std::string_view dir_path,
                                            const char* name, bool follow_links,
                                            struct stat* opened);

}  // namespace shellns
