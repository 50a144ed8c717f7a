// Recent items and bookmarks stand for a file or folder elsewhere: they open
// it, and removing one changes only the list, never the target.
#include <optional>

#include "com/source_file.h"
#include "com/text_lines.h"
#include "menus/applications.h"
#include "menus/file_operations.h"
#include "menus/menu_builders.h"
#include "virtual/sources/bookmarks_source.h"
#include "virtual/sources/recent_source.h"

// After our headers: GLib defines TRUE and FALSE as macros.
#include <glib.h>

namespace shellns {
namespace {

std::string LocalPathOf(const char* uri) {
  g_autofree char* path = g_filename_from_uri(uri, nullptr, nullptr);
  return path != nullptr ? path : "";
}

// Every entry of the recently-used list whose target is path.
HRESULT RemoveRecent(const std::string& path, std::string* failure) {
  const std::string file = RecentFilePath();
  const std::optional<std::string> text = ReadSourceFile(file);
  // g_autoptr frees the list on each return below. The error is a plain pointer, so the branches
  // that receive one free it after copying its message.
  g_autoptr(GBookmarkFile) list = g_bookmark_file_new();
  GError* error = nullptr;
  if (!text) {
    *failure = "The recent list cannot be read.";
    return E_FAIL;
  }
  if (!g_bookmark_file_load_from_data(list, text->data(), text->size(), &error)) {
    *failure = "The recent list cannot be read: " + std::string(error->message);
    g_error_free(error);
    return E_FAIL;
  }
  gsize count = 0;
  // The URIs are copies in an array of their own, so removing items from the list inside the loop
  // does not disturb the iteration.
  g_auto(GStrv) uris = g_bookmark_file_get_uris(list, &count);
  bool found = false;
  for (gsize i = 0; i < count; ++i) {
    if (LocalPathOf(uris[i]) == path) found = g_bookmark_file_remove_item(list, uris[i], nullptr);
  }
  // With no match the function returns before the write, and the file stays untouched.
  if (!found) {
    *failure = path + " is no longer in the recent list.";
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  // g_bookmark_file_to_file writes a new file and renames it over the old.
  if (!g_bookmark_file_to_file(list, file.c_str(), &error)) {
    *failure = "The recent list cannot be written: " + std::string(error->message);
    g_error_free(error);
    return E_FAIL;
  }
  return S_OK;
}

// The bookmarks file without the lines that name path; other lines stay as
// they were, byte for byte.
HRESULT RemoveBookmark(const std::string& path, std::string* failure) {
  const std::string file = BookmarksFilePath();
  const std::optional<std::string> text = ReadSourceFile(file);
  if (!text) {
    *failure = "The bookmarks cannot be read.";
    return E_FAIL;
  }
  std::string_view rest(*text);
  std::string kept;
  bool found = false;
  while (!rest.empty()) {
    // TakeLine moves rest forward. The line is cut as the span from the old start of rest to the
    // new one, so what was consumed, line end included, can be appended to kept unchanged.
    const char* start = rest.data();
    TakeLine(&rest);
    const std::string_view line(start, static_cast<std::size_t>(rest.data() - start));
    const auto parsed = ParseBookmarks(line);
    // A line that does not parse to exactly one bookmark is kept, so text the parser makes nothing
    // of survives the rewrite.
    if (parsed.size() == 1 && parsed[0].path == path) {
      found = true;
      continue;
    }
    kept += line;
  }
  if (!found) {
    *failure = path + " is no longer bookmarked.";
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  GError* error = nullptr;
  // GLib writes a temporary file and renames it over the old one, so a reader does not meet a
  // half-written list. The length is passed explicitly; after the last bookmark is removed it may
  // be 0, which leaves an empty file.
  if (!g_file_set_contents(file.c_str(), kept.data(), static_cast<gssize>(kept.size()), &error)) {
    *failure = "The bookmarks cannot be written: " + std::string(error->message);
    g_error_free(error);
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

std::vector<MenuCommand> RecentCommands(const MenuSubject& s) {
  const std::string path = s.path;
  std::vector<MenuCommand> commands = {OpenCommand(path, s.is_folder)};
  if (!s.is_folder) commands.push_back(OpenWithCommand(path));
  const std::string parent = ParentPath(path);
  // This is the content type of folders, so its default application is the file manager. The
  // result here decides whether the command is enabled; the action asks again when it runs.
  const auto manager = DefaultApplication("inode/directory");
  commands.push_back(DisabledUnless(
      Command("opencontaining", "Open Containing Folder",
              [parent](Invocation& inv) {
                const auto app = DefaultApplication("inode/directory");
                if (!app) return Fail(inv, E_FAIL, "No file manager is set to open folders.");
                return LaunchApplication(app->id, {parent}, &inv.failure);
              }),
      manager ? std::string() : "No file manager is set to open folders."));
  commands.push_back(Separator());
  // The list is read again when the command runs, so an item that has left it meanwhile gives a
  // "no longer in the recent list" failure.
  commands.push_back(Command("removerecent", "Remove from Recent", [path](Invocation& inv) {
    return RemoveRecent(path, &inv.failure);
  }));
  return commands;
}

std::vector<MenuCommand> FavoriteCommands(const MenuSubject& s) {
  const std::string path = s.path;
  // Open is built with is_folder set to true whatever s.is_folder says, so a bookmark opens as a
  // folder.
  return {OpenCommand(path, true), Separator(),
          Command("removebookmark", "Remove from Favorites", [path](Invocation& inv) {
            return RemoveBookmark(path, &inv.failure);
          })};
}

}  // namespace shellns
