/*
 * Finds the mounted network shares by reading a mountinfo text in file order. ParseMountInfo cuts
 * the text into entries, and ReadNetworkShares keeps those of a network type, letting a later
 * mount replace an earlier one at the same point. The gvfs mount is treated apart: it is no share
 * itself, but each entry of its directory becomes one. Unreadable files and short lines yield
 * fewer shares, not errors.
 */
#include "sources/mountinfo_source.h"

#include <dirent.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "sources/xdg_system_dirs.h"

namespace shellns {
namespace {

constexpr std::array<std::string_view, 5> kNetworkTypes = {"nfs", "nfs4", "cifs", "smb3",
                                                           "fuse.sshfs"};
constexpr std::string_view kGvfsType = "fuse.gvfsd-fuse";
// Fields before the optional ones: id, parent id, major:minor, root, mount
// point, options.
constexpr std::size_t kMountPointField = 4;
constexpr std::size_t kFixedFields = 6;

// The fields are views into the line and live only as long as its text. A run of spaces separates
// like a single one, so no field is empty.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    std::size_t end = line.find(' ');
    fields.push_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return fields;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash as \ooo. Anything else
// after a backslash stays as it is.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The bound on i + 3 makes sure all three digits exist. "\040" gives 0 * 64 + 4 * 8 + 0 = 32,
    // a space.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits reach 511, more than a byte holds; such a sequence is copied as it
      // stands.
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

bool IsNetworkType(std::string_view type) {
  return std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end();
}

// Trailing slashes are ignored: "/mnt/share/" gives "share". A path of slashes alone, or an empty
// one, comes back unchanged.
std::string LastPart(const std::string& path) {
  std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path;
  std::size_t start = path.find_last_of('/', end);
  return path.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

void AddGvfsShares(const std::string& gvfs_dir, std::vector<NetworkShare>* shares) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(gvfs_dir.c_str()), closedir);
  if (!dir) return;
  while (const dirent* d = readdir(dir.get())) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    shares->push_back({name, gvfs_dir + "/" + name, std::string(kGvfsType)});
  }
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; then the rest is taken whole. Each pass shortens the
    // text, so the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < kFixedFields) continue;
    // The number of optional fields varies, so the separator has to be searched for. Starting
    // after the fixed fields keeps a "-" among those from being taken for it.
    auto separator = std::find(fields.begin() + kFixedFields, fields.end(), "-");
    // A missing separator gives a distance of 0 and is dropped here too.
    if (fields.end() - separator < 3) continue;  // "-", type, source
    mounts.push_back(
        {Unescape(fields[kMountPointField]), Unescape(separator[1]), Unescape(separator[2])});
  }
  return mounts;
}

std::string MountInfoPath() {
  const char* path = std::getenv("NESTORA_MOUNTINFO");
  // An empty variable counts as unset.
  return (path != nullptr && path[0] != '\0') ? path : "/proc/self/mountinfo";
}

std::string GvfsDir() {
  std::string runtime = XdgRuntimeDir();
  // Without a runtime directory the result stays empty, which ReadNetworkShares takes as no gvfs
  // at all.
  return runtime.empty() ? runtime : runtime + "/gvfs";
}

std::vector<NetworkShare> ReadNetworkShares(const std::string& mountinfo_path,
                                            const std::string& gvfs_dir) {
  std::vector<NetworkShare> shares;
  g_autofree char* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(mountinfo_path.c_str(), &text, &length, nullptr)) return shares;
  bool gvfs_mounted = false;
  for (MountEntry& mount : ParseMountInfo(std::string_view(text, length))) {
    if (!gvfs_dir.empty() && mount.mount_point == gvfs_dir) {
      // Assigned, not accumulated: the last mount on this point decides, so another file system
      // mounted over gvfs turns it off.
      gvfs_mounted = mount.fs_type == kGvfsType;
      continue;
    }
    // Done before the type is looked at, so a local file system mounted over a share hides that
    // share as well.
    std::erase_if(shares, [&](const NetworkShare& s) { return s.path == mount.mount_point; });
    if (IsNetworkType(mount.fs_type)) {
      shares.push_back({LastPart(mount.mount_point), mount.mount_point, mount.fs_type});
    }
  }
  // Waits for the end of the loop, since a later line can still change the answer.
  if (gvfs_mounted) AddGvfsShares(gvfs_dir, &shares);
  return shares;
}

}  // namespace shellns
