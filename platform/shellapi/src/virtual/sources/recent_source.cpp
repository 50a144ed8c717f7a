/*
 * Lists the existing local files and folders of a recently-used file, latest use first. ReadRecent
 * parses the text and filters the URIs, and LatestUse reduces the dates of each to one number for
 * the sort. Text that cannot be read or parsed gives an empty list.
 */
#include "virtual/sources/recent_source.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>

#include "com/source_file.h"
#include "desktop/xdg_dirs.h"

namespace shellns {
namespace {

using DateGetter = GDateTime* (*)(GBookmarkFile*, const char*, GError**);

std::int64_t LatestUse(GBookmarkFile* bookmarks, const char* uri) {
  // A date that is missing is passed over; with none at all the result stays 0.
  std::int64_t latest = 0;
  for (DateGetter get :
       {g_bookmark_file_get_added_date_time, g_bookmark_file_get_modified_date_time,
        g_bookmark_file_get_visited_date_time}) {
    // The dates belong to the bookmark file: not ours to unref.
    if (GDateTime* when = get(bookmarks, uri, nullptr)) {
      // Whole seconds are scaled before the fraction is added: 2 s and 5 µs give 2000005.
      latest = std::max(
          latest, g_date_time_to_unix(when) * G_USEC_PER_SEC + g_date_time_get_microsecond(when));
    }
  }
  return latest;
}

}  // namespace

std::string RecentFilePath() { return XdgDataHome() + "/recently-used.xbel"; }

std::vector<RecentEntry> ReadRecent(const std::string& xbel_path) {
  std::vector<RecentEntry> entries;
  g_autoptr(GBookmarkFile) bookmarks = g_bookmark_file_new();
  const std::optional<std::string> text = ReadSourceFile(xbel_path);
  if (!text || !g_bookmark_file_load_from_data(bookmarks, text->data(), text->size(), nullptr)) {
    return entries;
  }
  gsize count = 0;
  g_auto(GStrv) uris = g_bookmark_file_get_uris(bookmarks, &count);
  for (gsize i = 0; i < count; ++i) {
    g_autofree char* host = nullptr;
    g_autofree char* path = g_filename_from_uri(uris[i], &host, nullptr);
    if (path == nullptr) continue;  // not a file: URI
    if (host != nullptr && g_strcmp0(host, "localhost") != 0) continue;
    struct stat st;
    // Entries whose file is gone, or whose link dangles, are dropped here.
    if (stat(path, &st) != 0) continue;
    entries.push_back({path, LatestUse(bookmarks, uris[i]), S_ISDIR(st.st_mode)});
  }
  // Being stable, the sort leaves entries with equal times in the order the URIs came in.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const RecentEntry& a, const RecentEntry& b) { return a.time > b.time; });
  return entries;
}

}  // namespace shellns
