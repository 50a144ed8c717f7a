// The Trash and what lies in it. Emptying and deleting ask first; Restore
// puts an entry back only where nothing has taken its place.
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "menus/applications.h"
#include "menus/file_operations.h"
#include "fs/fs_items.h"
#include "menus/item_facts.h"
#include "menus/menu_builders.h"
#include "virtual/sources/trash_source.h"

namespace shellns {
namespace {

constexpr char kTrashUri[] = "trash:///";

std::string Quoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

// Stops at the first real entry; "." and ".." are in every directory and do not count. A folder
// that cannot be opened counts as empty.
bool FolderHasEntries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool any = false;
  while (const dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
      any = true;
      break;
    }
  }
  closedir(dir);
  return any;
}

// Removes every entry of folder; the folder stays.
HRESULT RemoveEntriesOf(const std::string& folder, std::string* failure) {
  DIR* dir = opendir(folder.c_str());
  // A folder that does not exist has nothing to remove, so that is success.
  if (dir == nullptr) return errno == ENOENT ? S_OK : E_FAIL;
  // The names are gathered before anything is removed, because readdir need not give consistent
  // results for a directory that changes while it is read.
  std::vector<std::string> names;
  while (const dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
      names.emplace_back(d->d_name);
    }
  }
  closedir(dir);
  for (const std::string& name : names) {
    // The first failure ends the loop; entries removed before it stay removed.
    if (HRESULT hr = RemoveTree(folder + "/" + name, failure); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Key "a.txt" in trash_dir "/t" gives "/t/info/a.txt.trashinfo".
std::string InfoPathOf(const MenuSubject& s) {
  return s.trash_dir + "/info/" + s.key + ".trashinfo";
}

// Removes the info file after its entry left; a failure leaves only a
// description of nothing, which the Trash's reader skips.
void ForgetInfo(const MenuSubject& s) { unlink(InfoPathOf(s).c_str()); }

std::vector<ItemFact> TrashEntryFacts(const MenuSubject& s) {
  std::vector<ItemFact> facts = FileFacts(s.path);
  // Relies on FileFacts putting the name first: the name shown is the subject's, not that of the
  // file in the Trash.
  facts[0].value = s.name;
  for (ItemFact& fact : facts) {
    // The file now lies in the Trash, so its present folder is replaced by the one it was deleted
    // from.
    if (fact.label == "Location") fact = {"Original location", ParentPath(s.original_path)};
  }
  // Zero stands for a deletion time that is not known.
  facts.push_back({"Deleted", s.deletion_time != 0 ? TimeText(s.deletion_time) : "unknown"});
  return facts;
}

}  // namespace

std::vector<MenuCommand> TrashCommands(const MenuSubject& s) {
  const std::string trash_dir = s.trash_dir;
  // Looked up while the menu is built, and used only to decide whether Empty Trash is offered.
  const bool full = FolderHasEntries(trash_dir + "/files");
  MenuCommand open = Command("open", "Open", [](Invocation& inv) {
    const auto app = DefaultApplication("inode/directory");
    if (!app) return Fail(inv, E_FAIL, "No file manager is set to open folders.");
    return LaunchApplication(app->id, {kTrashUri}, &inv.failure);
  });
  open.is_default = true;
  MenuCommand empty = Command("emptytrash", "Empty Trash", [trash_dir](Invocation& inv) {
    // Checked again on invocation, since the Trash may have been emptied while the menu was open.
    if (!FolderHasEntries(trash_dir + "/files")) return Fail(inv, E_FAIL, "The Trash is empty.");
    if (!Confirm(inv,
                 "Empty the Trash?\nEverything in it will be deleted permanently.",
                 "Empty Trash")) {
      return Fail(inv, E_ABORT, "Nothing was deleted.");
    }
    // Entries first: an info file without its entry is harmless, an entry
    // without its info file would be lost from view.
    if (HRESULT hr = RemoveEntriesOf(trash_dir + "/files", &inv.failure); FAILED(hr)) return hr;
    // Reached only once every entry is gone, so a failure above keeps all the info files.
    return RemoveEntriesOf(trash_dir + "/info", &inv.failure);
  });
  empty.icon = "user-trash";
  return {std::move(open), Separator(),
          DisabledUnless(std::move(empty), full ? std::string() : "The Trash is empty.")};
}

std::vector<MenuCommand> TrashEntryCommands(const MenuSubject& s) {
  // The key becomes part of the path that ForgetInfo unlinks, so a key that is no entry name gets
  // no commands at all.
  if (!IsEntryName(s.key)) return {};
  MenuCommand restore = Command("undelete", "Restore", [s](Invocation& inv) {
    // The move comes first: if it fails, the info file still records where the entry came from and
    // Restore can be tried again.
    if (HRESULT hr = MoveNoReplace(s.path, s.original_path, &inv.failure); FAILED(hr)) return hr;
    ForgetInfo(s);
    return S_OK;
  });
  MenuCommand remove = Command("deletepermanently", "Delete Permanently", [s](Invocation& inv) {
    if (!Confirm(inv, "Delete " + Quoted(s.name) + " permanently?\nIt cannot be restored.",
                 "Delete Permanently")) {
      return Fail(inv, E_ABORT, "Nothing was deleted.");
    }
    // As with Restore, the info file goes last, so an entry that could not be removed entirely
    // keeps its description.
    if (HRESULT hr = RemoveTree(s.path, &inv.failure); FAILED(hr)) return hr;
    ForgetInfo(s);
    return S_OK;
  });
  // This only sets whether Restore is offered; the place may be taken later, which is left to
  // MoveNoReplace when the command runs.
  const std::string taken =
      EntryExists(s.original_path) ? s.original_path + " is taken by another entry." : "";
  return {DisabledUnless(std::move(restore), taken),
          std::move(remove),
          Separator(),
          PropertiesCommand(s.name, [s] { return TrashEntryFacts(s); })};
}

}  // namespace shellns
