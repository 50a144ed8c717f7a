// The registrations of change notification and the inotify watches under
// them. See shellapi/change_notify.h for what a window is told.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shellns {

// The inotify watches held now, and the registrations; both 0 once every
// registration is gone (the watcher thread has stopped then too).
std::size_t ChangeWatchesAlive();
std::size_t ChangeRegistrationsAlive();

// Test seam: what adds a watch (inotify_add_watch's form); nullptr restores
// the system's.
using WatchAdder = int (*)(int fd, const char* path, std::uint32_t mask);
void SetWatchAdderForTesting(WatchAdder adder);
// Whether the limit of watches was said on standard error; tests reset it.
bool WatchLimitReported();
void ResetWatchLimitReportForTesting();

}  // namespace shellns
