#include "virtual/sources/bookmarks_source.h"

#include <glib.h>
#include <sys/stat.h>

#include "com/source_file.h"
#include "com/text_lines.h"
#include "desktop/xdg_dirs.h"

namespace shellns {
namespace {

constexpr std::string_view kFileScheme = "file://";

// The path of a local file: URI; empty for anything else.
std::string LocalPath(const std::string& uri) {
  g_autofree char* host = nullptr;
  g_autofree char* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
  if (path == nullptr) return {};
  if (host != nullptr && g_strcmp0(host, "localhost") != 0) return {};
  return path;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

std::vector<Bookmark> ParseBookmarks(std::string_view text) {
  std::vector<Bookmark> bookmarks;
  while (!text.empty()) {
    const std::string_view line = TrimEnd(TakeLine(&text));
    if (line.substr(0, kFileScheme.size()) != kFileScheme) continue;
    std::size_t space = line.find(' ');
    // A URI with a NUL in it would be cut short by the C parser: refuse it.
    std::string_view uri = line.substr(0, space);
    if (uri.find('\0') != std::string_view::npos) continue;
    std::string path = LocalPath(std::string(uri));
    if (path.empty()) continue;
    std::string_view label =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    bookmarks.push_back({std::move(path), std::string(label)});
  }
  return bookmarks;
}

std::string BookmarksFilePath() { return XdgConfigHome() + "/gtk-3.0/bookmarks"; }

std::vector<Bookmark> ReadFavorites(const std::string& bookmarks_file) {
  std::vector<Bookmark> favorites;
  const std::optional<std::string> text = ReadSourceFile(bookmarks_file);
  if (!text) return favorites;
  for (Bookmark& bookmark : ParseBookmarks(*text)) {
    struct stat st;
    if (stat(bookmark.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      favorites.push_back(std::move(bookmark));
    }
  }
  return favorites;
}

}  // namespace shellns
