/*
 * Compares each reading of the mount table with the one before it and reports what kind of change
 * took place. The constructor takes the first reading, and Reread replaces the stored text and
 * mount points whenever the text differs.
 */
#include "desktop/mount_table_watch.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>

#include "com/source_file.h"
#include "desktop/mount_table.h"
#include "shellapi/change_notify.h"

namespace shellns {
namespace {

std::set<std::string> MountPoints(const std::string& text) {
  std::set<std::string> points;
  for (MountEntry& mount : ParseMountInfo(text)) points.insert(std::move(mount.mount_point));
  return points;
}

bool IsProcFile(int fd) {
  struct statfs fs;
  return fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

MountTableWatch::MountTableWatch(std::string path) : path_(std::move(path)) {
  // Opened before the first reading, so that a mount made between the two still wakes a poll.
  UniqueFd fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd && IsProcFile(fd.get())) poll_ = std::move(fd);
  text_ = ReadSourceFile(path_).value_or("");
  points_ = MountPoints(text_);
}

LONG MountTableWatch::Reread() {
  std::string text = ReadSourceFile(path_).value_or("");
  if (text == text_) return 0;
  std::set<std::string> points = MountPoints(text);
  LONG kinds = 0;
  const auto missing = [](const std::set<std::string>& from, const std::set<std::string>& in) {
    // std::includes needs sorted ranges, which std::set provides.
    return !std::includes(in.begin(), in.end(), from.begin(), from.end());
  };
  if (missing(points, points_)) kinds |= SHCNE_DRIVEADD;
  // Both kinds can be set at once, as when "/mnt/a" is replaced by "/mnt/b" between two readings.
  if (missing(points_, points)) kinds |= SHCNE_DRIVEREMOVED;
  if (kinds == 0) kinds = SHCNE_UPDATEDIR;
  text_ = std::move(text);
  points_ = std::move(points);
  return kinds;
}

}  // namespace shellns
