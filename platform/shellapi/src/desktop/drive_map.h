// Drive letters over host folders: C: is "/" unless the NESTORA_DRIVES
// setting (e.g. "C:=/srv/root;D:=/media/usb") replaces the whole map;
// mounted volumes under /media, /run/media and /mnt get the next letters
// (the mount table is MountInfoPath()).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/mount_table.h"

namespace shellns {

struct Drive {
  char letter;       // upper case
  std::string root;  // absolute, normalized host path
  bool removable;    // a volume the desktop mounted for the user
  friend bool operator==(const Drive&, const Drive&) = default;
};
using DriveMap = std::vector<Drive>;  // ordered by letter

// The map of the setting's text, or nothing (with the reason) when any part
// of it is malformed: a setting is applied whole or not at all.
std::optional<DriveMap> ParseDriveSetting(std::string_view setting, std::string* error);
// The default map over the mounted volumes.
DriveMap DefaultDriveMap(const std::vector<MountEntry>& mounts);

// The process's map, read on first use.
std::shared_ptr<const DriveMap> Drives();
// Reads the setting and the mounts again (tests change NESTORA_DRIVES).
void ReloadDriveMap();
// Says, from any thread, that the mount table changed: the map is read
// again at its next use.
void MountsChanged();

const Drive* FindDrive(const DriveMap& map, char letter);
// Whether the process's map has the drive now: FindDrive(*Drives(), letter)
// as one read of a bit mask, for the per-item hot path.
bool HasDrive(char letter);
// Windows paths take either slash.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }
// "C:\home\me" (either slash, any case of letter) to the host path, or
// nothing for a path without a mapped drive. "." and ".." are resolved and
// never climb above the drive's root.
std::optional<std::string> WindowsToHostPath(const DriveMap& map, std::string_view path);
// A host path to its Windows path through the drive with the longest
// matching root; nothing when it lies outside every drive.
std::optional<std::string> HostToWindowsPath(const DriveMap& map, std::string_view path);
// Resolves "." and "..", drops repeated and trailing slashes; "/" stays.
std::string NormalizeHostPath(std::string_view path);

}  // namespace shellns
