#include "virtual/sources/trash_source.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "com/key_file.h"
#include "com/source_file.h"
#include "com/unique_fd.h"
#include "desktop/xdg_dirs.h"
#include "fs/dir_stream.h"
#include "fs/work_ahead.h"
#include "virtual/sources/stamped_reads.h"

namespace shellns {
namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
constexpr std::size_t kInfoSuffixLength = sizeof(kInfoSuffix) - 1;
constexpr char kInfoGroup[] = "Trash Info";
// Entries from which reading their info files on threads pays.
constexpr std::size_t kThreadsFrom = 256;

// What a good info file says.
struct TrashInfo {
  std::string original_path;
  std::int64_t deletion_time;
};

// Dates are local time without a zone, as the Trash writes them.
std::int64_t ParseDeletionDate(const std::string_view* text, GTimeZone* local) {
  if (text == nullptr) return 0;
  GDateTime* when = g_date_time_new_from_iso8601(std::string(*text).c_str(), local);
  if (when == nullptr) return 0;
  std::int64_t seconds = g_date_time_to_unix(when);
  g_date_time_unref(when);
  return seconds;
}

using InfoReads = StampedReads<TrashInfo>;

// The original location: URI-escaped and, in the home Trash, absolute.
std::shared_ptr<const TrashInfo> ParseInfo(std::string_view text, GTimeZone* local) {
  const std::optional<KeyFileGroup> info = ReadKeyFileGroup(text, kInfoGroup);
  if (!info) return nullptr;
  const std::string_view* escaped = info->Find("Path");
  if (escaped == nullptr || escaped->empty()) return nullptr;
  g_autofree char* path = g_uri_unescape_string(std::string(*escaped).c_str(), nullptr);
  if (path == nullptr || path[0] != '/') return nullptr;
  return std::make_shared<const TrashInfo>(
      TrashInfo{path, ParseDeletionDate(info->Find("DeletionDate"), local)});
}

// A folder's entry names one after another, each ended by a NUL, with
// a view of each: names stay in one buffer, not a string each.
struct NameList {
  std::string buffer;
  std::vector<std::string_view> names;

  // Once all are in: buffer no longer moves.
  void Index(const std::vector<std::size_t>& ends) {
    names.reserve(ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
      names.emplace_back(buffer.data() + start, end - start);
      start = end + 1;
    }
  }
};

// The entries of Trash/files with their kinds as the folder's listing gives
// them, sorted by name: one read of the folder instead of a stat per entry,
// and no lookup per entry, as the info files are matched in the same order.
class FilesIndex {
 public:
  explicit FilesIndex(UniqueFd fd) : dir_(std::move(fd)) {
    std::vector<std::size_t> ends;
    std::vector<unsigned char> kinds;
    while (const dirent64* e = dir_.Next()) {
      if (IsSelfOrParent(e->d_name)) continue;
      list_.buffer.append(e->d_name);
      ends.push_back(list_.buffer.size());
      list_.buffer.push_back('\0');
      kinds.push_back(e->d_type);
    }
    list_.Index(ends);
    sorted_.resize(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) sorted_[i] = {list_.names[i], kinds[i]};
    std::sort(sorted_.begin(), sorted_.end());
  }

  int fd() const { return dir_.fd(); }
  const std::vector<std::pair<std::string_view, unsigned char>>& Sorted() const { return sorted_; }

 private:
  DirReader dir_;
  NameList list_;
  std::vector<std::pair<std::string_view, unsigned char>> sorted_;
};

// What an info file's entry is in files/: a d_type, or none.
constexpr int kNoFile = -1;

// Whether the entry is a folder, by its kind in files/.
bool IsFolderEntry(int files_fd, const char* name, int kind, bool* is_folder) {
  if (kind != DT_UNKNOWN) {
    *is_folder = kind == DT_DIR;
    return true;
  }
  struct stat st;  // a file system that does not tell kinds
  if (fstatat(files_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  *is_folder = S_ISDIR(st.st_mode);
  return true;
}

// What the threads of one reading share; none of it changes meanwhile.
struct Reading {
  int info_fd;
  const std::string& info_dir;
  int files_fd;
  GTimeZone* local;
  const InfoReads& last;
};

// The entry an info file describes, if both are there and the info is good.
// *state says whether the info file was read; if so, *read has it.
// The info files of an unchanged Trash come in the same order: *place is
// where the info file was in the last reading, and where it is found.
std::optional<TrashEntry> ReadEntry(const Reading& r, std::string_view info_name, int kind,
                                    ReadState* state, StampedRead<TrashInfo>* read,
                                    std::size_t* place) {
  if (kind == kNoFile) return std::nullopt;
  TrashEntry entry{};
  entry.file_name = info_name.substr(0, info_name.size() - kInfoSuffixLength);
  if (!IsFolderEntry(r.files_fd, entry.file_name.c_str(), kind, &entry.is_folder)) {
    return std::nullopt;
  }
  const char* info_path = info_name.data();  // NUL-ended in its buffer
  struct stat info_st;
  std::size_t last = InfoReads::kNone;
  if (!r.last.records.empty() &&
      fstatat(r.info_fd, info_path, &info_st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(info_st.st_mode)) {
    last = r.last.Unchanged(info_name, FileStamp::Of(info_st), *place);
  }
  const TrashInfo* info = nullptr;
  if (last != InfoReads::kNone) {
    *state = ReadState::kUnchanged;
    *place = last;
    info = r.last.records[last].read.parsed.get();
  } else {
    // The Trash writes its info files itself: a link in their place is none.
    const std::optional<std::string> text =
        ReadSourceFileAt(r.info_fd, r.info_dir, info_path, false, &info_st);
    if (!text) return std::nullopt;
    *state = ReadState::kRead;
    *read = {FileStamp::Of(info_st), ParseInfo(*text, r.local)};
    info = read->parsed.get();
  }
  if (info == nullptr) return std::nullopt;
  entry.original_path = info->original_path;
  entry.deletion_time = info->deletion_time;
  return entry;
}

StampedStore<TrashInfo>& LastReads() {
  static StampedStore<TrashInfo> store;
  return store;
}

}  // namespace

std::string HomeTrashDir() { return XdgDataHome() + "/Trash"; }

std::vector<TrashEntry> ReadTrash(const std::string& trash_dir) {
  std::vector<TrashEntry> entries;
  const std::string info_dir = trash_dir + "/info";
  DirPtr dir(opendir(info_dir.c_str()));
  if (!dir) return entries;
  UniqueFd files_fd(open((trash_dir + "/files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!files_fd) return entries;
  // Trash/files is read on a thread while this one reads info/.
  std::optional<FilesIndex> files;
  std::thread files_reader;
  try {
    files_reader = std::thread([&] { files.emplace(std::move(files_fd)); });
  } catch (const std::system_error&) {
    files.emplace(std::move(files_fd));  // no thread now
  }
  NameList info;
  std::vector<std::size_t> ends;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view info_name = d->d_name;
    // "..trashinfo" would list files/. and "...trashinfo" files/..: the
    // Trash itself and its parent.
    if (info_name.size() <= kInfoSuffixLength || !info_name.ends_with(kInfoSuffix) ||
        info_name == "..trashinfo" || info_name == "...trashinfo") {
      continue;
    }
    info.buffer.append(info_name);
    ends.push_back(info.buffer.size());
    info.buffer.push_back('\0');
  }
  info.Index(ends);
  std::vector<std::string_view>& info_names = info.names;
  // Sorted by the entries' names here, the entries come out in a stable
  // order: readdir's is the file system's.
  const auto entry_name = [](std::string_view info_name) {
    return info_name.substr(0, info_name.size() - kInfoSuffixLength);
  };
  std::sort(info_names.begin(), info_names.end(),
            [&](std::string_view a, std::string_view b) { return entry_name(a) < entry_name(b); });
  if (files_reader.joinable()) files_reader.join();
  // Each info file's entry in files/, both lists in the same order.
  const std::size_t count = info_names.size();
  std::vector<int> kinds(count, kNoFile);
  const auto& in_files = files->Sorted();
  for (std::size_t i = 0, f = 0; i < count && f < in_files.size(); ++i) {
    const std::string_view name = entry_name(info_names[i]);
    while (f < in_files.size() && in_files[f].first < name) ++f;
    if (f < in_files.size() && in_files[f].first == name) kinds[i] = in_files[f].second;
  }
  // Looked up once: finding the local zone reads the zone database.
  const std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> local(g_time_zone_new_local(),
                                                                       g_time_zone_unref);
  InfoReads last = LastReads().Take(trash_dir, g_time_zone_get_identifier(local.get()));
  // One small file for each entry: a big Trash is read on a few threads.
  const Reading reading{dirfd(dir.get()), info_dir, files->fd(), local.get(), last};
  std::vector<std::optional<TrashEntry>> read(count);
  std::vector<ReadState> states(count, ReadState::kUnread);
  std::vector<StampedRead<TrashInfo>> fresh(count);
  std::vector<std::size_t> places(count);
  std::iota(places.begin(), places.end(), std::size_t{0});
  WorkAhead reads(count, (count >= kThreadsFrom ? StatThreads() : 1) - 1, [&](std::size_t i) {
    read[i] = ReadEntry(reading, info_names[i], kinds[i], &states[i], &fresh[i], &places[i]);
  });
  // This thread takes its share first: waiting for the last batch does
  // every one not begun yet.
  if (count > 0) reads.WaitFor(count - 1);
  for (std::size_t i = 0; i < count; ++i) {
    reads.WaitFor(i);
    if (read[i]) entries.push_back(std::move(*read[i]));
  }
  last.Update(info_names, states, fresh, places);
  LastReads().Put(trash_dir, std::move(last));
  return entries;
}

}  // namespace shellns
