// Follows the mount table. The kernel's table tells a change by POLLPRI on
// an open descriptor of it (inotify says nothing for /proc); a plain file
// put in its place for tests is followed through its folder instead.
#pragma once

#include <set>
#include <string>

#include "com/unique_fd.h"
#include "shellapi/types.h"

namespace shellns {

class MountTableWatch {
 public:
  // Reads the table once, so that the first change has something to
  // compare with.
  explicit MountTableWatch(std::string path);

  const std::string& path() const { return path_; }
  // The descriptor to poll for POLLPRI when the table is the kernel's; -1
  // for a plain file.
  int PollFd() const { return poll_.get(); }

  // Reads the table again. The SHCNE_ kinds since the last reading:
  // SHCNE_DRIVEADD for a mount point that came, SHCNE_DRIVEREMOVED for one
  // that went, SHCNE_UPDATEDIR when only what is mounted at the same points
  // changed; 0 when the table is as it was.
  LONG Reread();

 private:
  std::string path_;
  UniqueFd poll_;
  std::string text_;
  std::set<std::string> points_;
};

}  // namespace shellns
