/*
 * Turns bookmark lines into paths with labels, and rewrites the label of one line. Reading and
 * relabelling both go through ParseLine, so a path that was listed is found again by the same
 * rules. A file that cannot be read gives an empty list when listing, while relabelling reports an
 * errno value.
 */
#include "virtual/sources/bookmarks_source.h"

#include <glib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>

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

// The errno a failed file call of GLib stands for.
int ErrnoOf(const GError* error) {
  // Error codes are numbered per domain, so a code from another domain could match one of these
  // cases by chance.
  if (error == nullptr || error->domain != G_FILE_ERROR) return EIO;
  switch (error->code) {
    case G_FILE_ERROR_ACCES:
    case G_FILE_ERROR_PERM:
      return EACCES;
    case G_FILE_ERROR_ROFS:
      return EROFS;
    case G_FILE_ERROR_NOENT:
      return ENOENT;
    case G_FILE_ERROR_NOSPC:
      return ENOSPC;
    default:
      return EIO;
  }
}

// One line's bookmark; false for a line that holds none.
bool ParseLine(std::string_view line, Bookmark* bookmark, std::string_view* uri_out) {
  line = TrimEnd(line);
  if (line.substr(0, kFileScheme.size()) != kFileScheme) return false;
  std::size_t space = line.find(' ');
  // A URI with a NUL in it would be cut short by the C parser: refuse it.
  std::string_view uri = line.substr(0, space);
  if (uri.find('\0') != std::string_view::npos) return false;
  std::string path = LocalPath(std::string(uri));
  if (path.empty()) return false;
  std::string_view label =
      space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  *bookmark = {std::move(path), std::string(label)};
  // A view into the caller's text, not a copy: it must not outlive that text.
  if (uri_out != nullptr) *uri_out = uri;
  return true;
}

}  // namespace

std::vector<Bookmark> ParseBookmarks(std::string_view text) {
  std::vector<Bookmark> bookmarks;
  Bookmark bookmark;
  while (!text.empty()) {
    // Reusing the moved-from bookmark is fine, since ParseLine sets both fields before it returns
    // true.
    if (ParseLine(TakeLine(&text), &bookmark, nullptr)) bookmarks.push_back(std::move(bookmark));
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
    // stat follows links, so a link to a folder is kept and a dangling one is dropped.
    if (stat(bookmark.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      favorites.push_back(std::move(bookmark));
    }
  }
  return favorites;
}

int SetBookmarkLabel(const std::string& bookmarks_file, const std::string& path,
                     const std::string& label) {
  // The file a link names is the one to change; the link stays.
  g_autofree char* real = realpath(bookmarks_file.c_str(), nullptr);
  if (real == nullptr) return errno;
  const std::optional<std::string> text = ReadSourceFile(real);
  if (!text) return EIO;
  struct stat st;
  if (stat(real, &st) != 0) return errno;

  std::string_view rest(*text);
  std::string changed;
  bool found = false;
  while (!rest.empty()) {
    const std::size_t start = rest.size();
    const std::string_view line = TakeLine(&rest);
    // For "ab\n" the rest shrinks by 3 against a line of 2. A last line without a newline shrinks
    // it by 2, and none is added below.
    const bool ended = start - rest.size() > line.size();  // the line had its "\n"
    Bookmark bookmark;
    std::string_view uri;
    if (!found && ParseLine(line, &bookmark, &uri) && bookmark.path == path) {
      found = true;
      // The URI is copied as written, not rebuilt from the path, so its escaping stays. An empty
      // label leaves a trailing space, which TrimEnd drops at the next reading.
      changed.append(uri).append(" ").append(label);
      // The URI and label come without the line's '\r', so a CRLF line gets it back here.
      if (!line.empty() && line.back() == '\r') changed += '\r';
    } else {
      changed.append(line);
    }
    if (ended) changed += '\n';
  }
  if (!found) return ENOENT;
  g_autoptr(GError) error = nullptr;
  if (!g_file_set_contents_full(real, changed.data(), static_cast<gssize>(changed.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT,
                                static_cast<int>(st.st_mode & 07777), &error)) {
    return ErrnoOf(error);
  }
  return 0;
}

}  // namespace shellns
