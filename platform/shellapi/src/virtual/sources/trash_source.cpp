#include "virtual/sources/trash_source.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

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

// The entries of Trash/files, by name, with their kinds as the folder's
// listing gives them: one read of the folder instead of a stat per entry.
class FilesIndex {
 public:
  explicit FilesIndex(UniqueFd fd) : dir_(std::move(fd)) {
    std::vector<std::pair<std::size_t, unsigned char>> ends;  // in names_
    while (const dirent64* e = dir_.Next()) {
      if (IsSelfOrParent(e->d_name)) continue;
      names_ += e->d_name;
      ends.emplace_back(names_.size(), e->d_type);
    }
    kinds_.reserve(ends.size());
    std::size_t start = 0;
    for (const auto& [end, kind] : ends) {
      kinds_.emplace(std::string_view(names_).substr(start, end - start), kind);
      start = end;
    }
  }

  // Whether files/ holds the entry, and whether it is a folder.
  bool Find(const std::string& name, bool* is_folder) const {
    const auto it = kinds_.find(name);
    if (it == kinds_.end()) return false;
    if (it->second != DT_UNKNOWN) {
      *is_folder = it->second == DT_DIR;
      return true;
    }
    struct stat st;  // a file system that does not tell kinds
    if (fstatat(dir_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    *is_folder = S_ISDIR(st.st_mode);
    return true;
  }

 private:
  DirReader dir_;
  std::string names_;
  std::unordered_map<std::string_view, unsigned char> kinds_;
};

// What the threads of one reading share; none of it changes meanwhile.
struct Reading {
  int info_fd;
  const std::string& info_dir;
  const FilesIndex& files;
  GTimeZone* local;
  const InfoReads& last;
};

// The entry an info file describes, if both are there and the info is good.
// *state says whether the info file was read; if so, *read has it.
std::optional<TrashEntry> ReadEntry(const Reading& r, const std::string& info_name,
                                    ReadState* state, StampedRead<TrashInfo>* read) {
  TrashEntry entry{};
  entry.file_name = info_name.substr(0, info_name.size() - kInfoSuffixLength);
  if (!r.files.Find(entry.file_name, &entry.is_folder)) return std::nullopt;
  struct stat info_st;
  const StampedRead<TrashInfo>* last = nullptr;
  if (!r.last.reads.empty() &&
      fstatat(r.info_fd, info_name.c_str(), &info_st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(info_st.st_mode)) {
    last = r.last.Unchanged(info_name, FileStamp::Of(info_st));
  }
  const TrashInfo* info = nullptr;
  if (last != nullptr) {
    *state = ReadState::kUnchanged;
    info = last->parsed.get();
  } else {
    // The Trash writes its info files itself: a link in their place is none.
    const std::optional<std::string> text =
        ReadSourceFileAt(r.info_fd, r.info_dir, info_name.c_str(), false, &info_st);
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
  std::vector<std::string> info_names;
  while (const dirent* d = readdir(dir.get())) {
    const std::string_view info_name = d->d_name;
    // "..trashinfo" would list files/. and "...trashinfo" files/..: the
    // Trash itself and its parent.
    if (info_name.size() <= kInfoSuffixLength || !info_name.ends_with(kInfoSuffix) ||
        info_name == "..trashinfo" || info_name == "...trashinfo") {
      continue;
    }
    info_names.emplace_back(info_name);
  }
  // Sorted by the entries' names here, the entries come out in a stable
  // order: readdir's is the file system's.
  std::sort(info_names.begin(), info_names.end(), [](std::string_view a, std::string_view b) {
    return a.substr(0, a.size() - kInfoSuffixLength) < b.substr(0, b.size() - kInfoSuffixLength);
  });
  if (files_reader.joinable()) files_reader.join();
  // Looked up once: finding the local zone reads the zone database.
  const std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> local(g_time_zone_new_local(),
                                                                      g_time_zone_unref);
  InfoReads last = LastReads().Take(trash_dir, g_time_zone_get_identifier(local.get()));
  // One small file for each entry: a big Trash is read on a few threads.
  const Reading reading{dirfd(dir.get()), info_dir, *files, local.get(), last};
  const std::size_t count = info_names.size();
  std::vector<std::optional<TrashEntry>> read(count);
  std::vector<ReadState> states(count, ReadState::kUnread);
  std::vector<StampedRead<TrashInfo>> fresh(count);
  WorkAhead reads(count, (count >= kThreadsFrom ? StatThreads() : 1) - 1, [&](std::size_t i) {
    read[i] = ReadEntry(reading, info_names[i], &states[i], &fresh[i]);
  });
  // This thread takes its share first: waiting for the last batch does
  // every one not begun yet.
  if (count > 0) reads.WaitFor(count - 1);
  for (std::size_t i = 0; i < count; ++i) {
    reads.WaitFor(i);
    if (read[i]) entries.push_back(std::move(*read[i]));
  }
  last.Update(info_names, states, fresh);
  LastReads().Put(trash_dir, std::move(last));
  return entries;
}

}  // namespace shellns
