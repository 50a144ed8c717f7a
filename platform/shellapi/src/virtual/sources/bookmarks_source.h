// The file manager's bookmarks ($XDG_CONFIG_HOME/gtk-3.0/bookmarks): one
// "URI [label]" a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shellns {

struct Bookmark {
  std::string path;   // a local path
  std::string label;  // empty when the line gives none
};

// The local (file:) bookmarks of a bookmarks file's text, in its order;
// other lines are skipped.
std::vector<Bookmark> ParseBookmarks(std::string_view text);

std::string BookmarksFilePath();

// The bookmarks of the file that name existing folders.
std::vector<Bookmark> ReadFavorites(const std::string& bookmarks_file);

// Gives the first bookmark of path (as ParseBookmarks reads it) the label,
// keeping its URI and every other line byte for byte; the file is replaced
// in one step. 0, or the errno of the failure (ENOENT when no line names
// path).
int SetBookmarkLabel(const std::string& bookmarks_file, const std::string& path,
                     const std::string& label);

}  // namespace shellns
