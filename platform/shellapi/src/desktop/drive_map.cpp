/*
 * Translates paths between drive letters and host folders, and keeps the one drive map the process
 * works with. LoadDriveMap builds it from the setting or else from the mount table, and SetMap
 * installs it together with a bit mask of its letters. Drives reads it again when there is none
 * yet or when MountsChanged has raised the flag. Only that flag is atomic: the map pointer and the
 * mask have no lock, so loading and reading them must stay on one thread. The path conversions
 * take the map as an argument, so a caller can hold one map across several calls.
 */
#include "desktop/drive_map.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "com/name_escapes.h"
#include "com/source_file.h"

namespace shellns {
namespace {

constexpr char kSettingName[] = "NESTORA_DRIVES";

char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : '\0';
}

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives one empty part, so
// callers skip the empties themselves.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(sep, start);
    // At the last part end is npos, and end - start is still at least the length left, so substr
    // stops at the end of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Matches whole names only: "/media/usb" is below "/media" but "/mediabox" is not, and a root
// counts as below itself. "/" needs its own case because it already ends in the slash looked for
// after the other roots.
bool IsBelow(std::string_view path, std::string_view root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, root.size()) == root &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// Volumes the desktop mounts for the user; /mnt is the administrator's.
bool IsRemovableRoot(std::string_view root) {
  return (IsBelow(root, "/media") && root != "/media") ||
         (IsBelow(root, "/run/media") && root != "/run/media");
}

DriveMap LoadDriveMap() {
  const char* setting = std::getenv(kSettingName);
  if (setting != nullptr && *setting != '\0') {
    std::string error;
    if (auto map = ParseDriveSetting(setting, &error)) return *map;
    std::fprintf(stderr, "%s ignored: %s\n", kSettingName, error.c_str());
  }
  // An unreadable mount table counts as an empty one, which leaves just C:.
  return DefaultDriveMap(ParseMountInfo(ReadSourceFile(MountInfoPath()).value_or("")));
}

// Shared, so that a caller's map outlives a reload.
std::shared_ptr<const DriveMap> current_map;
// The current map's letters, bit 0 for A, with kLoaded: HasDrive, asked once
// per listed item, reads one word.
constexpr std::uint32_t kLoaded = 1u << 31;
// Zero means that no map was loaded yet; kLoaded keeps the mask of a loaded map from ever being
// zero.
std::uint32_t current_letters = 0;
// Set from the change watcher's thread; the map is read again on the
// host's thread at its next use.
std::atomic<bool> mounts_changed{false};

void SetMap(DriveMap map) {
  current_map = std::make_shared<const DriveMap>(std::move(map));
  std::uint32_t letters = kLoaded;
  // Relies on letters being 'A' to 'Z', as both map builders ensure; D sets bit 3, and Z, at bit
  // 25, stays clear of kLoaded.
  for (const Drive& d : *current_map) letters |= 1u << (d.letter - 'A');
  current_letters = letters;
}

}  // namespace

// Works on the text alone, without looking at symbolic links: "/a/./b//../c" becomes "/a/c". A
// relative path comes out absolute, as if it began at "/".
std::string NormalizeHostPath(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::string_view part : Split(path, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." with nothing left to remove is dropped, so the result cannot climb above "/".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) out.append("/").append(part);
  return out.empty() ? "/" : out;
}

std::optional<DriveMap> ParseDriveSetting(std::string_view setting, std::string* error) {
  DriveMap map;
  for (std::string_view entry : Split(setting, ';')) {
    if (entry.empty()) continue;  // a trailing ";" is harmless
    const auto fail = [&](const char* why) {
      *error = std::string(why) + " in \"" + std::string(entry) + "\"";
      return std::nullopt;
    };
    // Splits at the first "=", so a root may itself contain one.
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) return fail("missing \"=\"");
    const std::string_view drive = entry.substr(0, eq);
    const std::string_view root = entry.substr(eq + 1);
    const char letter = drive.size() == 2 && drive[1] == ':' ? UpperLetter(drive[0]) : '\0';
    if (letter == '\0') return fail("not a drive letter");
    if (root.empty() || root[0] != '/') return fail("not an absolute path");
    // Letters are compared in upper case, so "C:=/a;c:=/b" is refused.
    if (FindDrive(map, letter) != nullptr) return fail("drive given twice");
    std::string normalized = NormalizeHostPath(root);
    // Worked out before normalized is moved from in the next statement.
    const bool removable = IsRemovableRoot(normalized);
    map.push_back({letter, std::move(normalized), removable});
  }
  if (map.empty()) {
    *error = "no drives";
    return std::nullopt;
  }
  std::sort(map.begin(), map.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
  return map;
}

// Letters follow the order of the mounts: "/media/usb" then "/mnt" become D: (removable) and E:
// (not removable). They can therefore shift when a volume goes away.
DriveMap DefaultDriveMap(const std::vector<MountEntry>& mounts) {
  DriveMap map{{'C', "/", false}};
  char next = 'D';
  for (const MountEntry& mount : mounts) {
    if (next > 'Z') break;
    const std::string point = NormalizeHostPath(mount.mount_point);
    const bool wanted = IsRemovableRoot(point) || IsBelow(point, "/mnt");
    // A mount point listed twice, as with one mount over another, gets a single letter.
    const bool known =
        std::any_of(map.begin(), map.end(), [&](const Drive& d) { return d.root == point; });
    if (wanted && !known) map.push_back({next++, point, IsRemovableRoot(point)});
  }
  return map;
}

std::shared_ptr<const DriveMap> Drives() {
  // The plain load spares the usual call the costlier exchange. The flag is cleared before the
  // table is read, so a change that arrives during the reading causes another one.
  const bool changed =
      mounts_changed.load(std::memory_order_relaxed) && mounts_changed.exchange(false);
  if (!current_map || changed) SetMap(LoadDriveMap());
  return current_map;
}

void ReloadDriveMap() { SetMap(LoadDriveMap()); }

void MountsChanged() { mounts_changed.store(true); }

bool HasDrive(char letter) {
  // Read on first use, and again after the mounts changed.
  if (current_letters == 0 || mounts_changed.load(std::memory_order_relaxed)) Drives();
  const std::uint32_t letters = current_letters;
  const char upper = UpperLetter(letter);
  // A character that is no letter is turned away first, which keeps the shift within 0 to 25.
  return upper != '\0' && (letters & (1u << (upper - 'A'))) != 0;
}

// The result points into the map, so it is valid only while the caller keeps that map alive and
// unchanged.
const Drive* FindDrive(const DriveMap& map, char letter) {
  const char upper = UpperLetter(letter);
  for (const Drive& d : map) {
    if (d.letter == upper) return &d;
  }
  return nullptr;
}

std::optional<std::string> WindowsToHostPath(const DriveMap& map, std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return std::nullopt;
  const Drive* drive = FindDrive(map, path[0]);
  if (drive == nullptr) return std::nullopt;
  // Each part means the bytes its escapes spell (see EscapeName).
  std::string rest;
  // With D: on "/media/usb", "D:\a\b" gives an empty part, "a" and "b", so rest is "/a/b" and the
  // answer "/media/usb/a/b". "D:a" is taken from the drive's root too; the current directory plays
  // no part here.
  for (std::size_t start = 2; start <= path.size();) {
    std::size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    if (auto bytes = UnescapeName(part))
      rest += *bytes;
    else
      rest += part;
    if (end < path.size()) rest += '/';
    start = end + 1;
  }
  // Normalized on its own first, so ".." stops at the drive's root.
  const std::string below = NormalizeHostPath(rest);
  if (below == "/") return drive->root;
  return drive->root == "/" ? below : drive->root + below;
}

std::optional<std::string> HostToWindowsPath(const DriveMap& map, std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  const std::string host = NormalizeHostPath(path);
  const Drive* best = nullptr;
  for (const Drive& d : map) {
    // With C: on "/" and D: on "/media/usb", both hold "/media/usb/x"; D: wins by its longer root.
    if (IsBelow(host, d.root) && (best == nullptr || d.root.size() > best->root.size())) {
      best = &d;
    }
  }
  if (best == nullptr) return std::nullopt;
  // Steps over the root and its slash: 11 characters for "/media/usb", leaving "x" and so "D:\x".
  // The root itself is shorter than that and stays "D:\".
  const std::size_t skip = best->root == "/" ? 1 : best->root.size() + 1;
  std::string out{best->letter, ':', '\\'};
  if (host.size() > skip) {
    for (std::string_view part : Split(std::string_view(host).substr(skip), '/')) {
      if (out.back() != '\\') out += '\\';
      out += EscapeName(part, /*for_parsing=*/true);
    }
  }
  return out;
}

}  // namespace shellns
