/*
 * Trashes, removes, creates and moves entries for the menu commands, and answers what those
 * commands ask about paths and permissions. The operations return S_OK, or a failure code with a
 * text for the user in *failure, which must not be null. RemoveTree empties a folder through
 * EmptyFolder before removing it, and MoveNoReplace makes missing parents through MakeFolders.
 * Both helpers return plain errno values, which Failed turns into code and text.
 */
#include "menus/file_operations.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fs/fs_errors.h"
#include "fs/rename_no_replace.h"

namespace shellns {
namespace {

constexpr int kMaxNewFolderTries = 10000;

HRESULT Failed(int err, const std::string& what, std::string* failure) {
  *failure = what + ": " + std::strerror(err);
  return HResultFromErrno(err);
}

// Empties the folder open at fd, then the caller removes it. Entries are
// opened relative to their folder without following links, so a link met
// inside is removed itself.
int EmptyFolder(int fd) {
  // On success the stream takes over fd and closedir closes it; on failure fd is still ours to
  // close. Callers therefore must not close what they pass in.
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return errno;
  }
  int result = 0;
  while (const dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    struct stat st;
    if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      result = errno;
      break;
    }
    if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW makes this fail if the folder was swapped for a link after the fstatat above,
      // instead of walking into the link's target.
      const int child =
          openat(dirfd(dir), d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) {
        result = errno;
        break;
      }
      // A folder must be empty before AT_REMOVEDIR can remove it. The first error ends the walk at
      // all levels, and what was removed before it stays removed.
      if ((result = EmptyFolder(child)) != 0) break;
      if (unlinkat(dirfd(dir), d->d_name, AT_REMOVEDIR) != 0) {
        result = errno;
        break;
      }
    } else if (unlinkat(dirfd(dir), d->d_name, 0) != 0) {
      result = errno;
      break;
    }
  }
  closedir(dir);
  return result;
}

int MakeFolders(const std::string& path) {
  if (path.empty() || path == "/") return 0;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  // Parents come first: for "/a/b/c" with just "/a" present, the calls go up to "/a", then make
  // "/a/b" and "/a/b/c" on the way back.
  if (int err = MakeFolders(ParentPath(path)); err != 0) return err;
  return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::string ParentPath(const std::string& path) {
  // "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".". Without the case for a slash at 0,
  // "/a" would give an empty path.
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool CanChangeEntries(const std::string& folder) {
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  struct statvfs fs;
  // If statvfs fails, the folder counts as changeable, and the operation itself reports any
  // trouble later.
  return statvfs(folder.c_str(), &fs) != 0 || (fs.f_flag & ST_RDONLY) == 0;
}

HRESULT MoveToTrash(const std::string& path, std::string* failure) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean ok = g_file_trash(file, nullptr, &error);
  g_object_unref(file);
  if (ok) return S_OK;
  *failure = std::string("Could not move to the Trash: ") +
             (error != nullptr ? error->message : "unknown error");
  const bool not_supported = error != nullptr && error->code == G_IO_ERROR_NOT_SUPPORTED;
  if (error != nullptr) g_error_free(error);
  return not_supported ? E_NOTIMPL : E_FAIL;
}

HRESULT RemoveTree(const std::string& path, std::string* failure) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Failed(errno, path, failure);
  if (S_ISDIR(st.st_mode)) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Failed(errno, path, failure);
    // EmptyFolder closes fd whether it succeeds or not, so there is no close here.
    if (int err = EmptyFolder(fd); err != 0) return Failed(err, path, failure);
    if (rmdir(path.c_str()) != 0) return Failed(errno, path, failure);
    return S_OK;
  }
  if (unlink(path.c_str()) != 0) return Failed(errno, path, failure);
  return S_OK;
}

HRESULT MakeNewFolder(const std::string& parent, std::string* made, std::string* failure) {
  // The first try has no number, so the names run from "New Folder" and "New Folder 2" up to "New
  // Folder 10000".
  for (int n = 1; n <= kMaxNewFolderTries; ++n) {
    std::string path = parent + (parent.ends_with('/') ? "" : "/") + "New Folder";
    if (n > 1) path += " " + std::to_string(n);
    // mkdir never replaces: a name taken meanwhile is just the next try.
    if (mkdir(path.c_str(), 0777) == 0) {
      *made = std::move(path);
      return S_OK;
    }
    if (errno != EEXIST) return Failed(errno, parent, failure);
  }
  *failure = "Every name for a new folder is taken.";
  return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
}

HRESULT MoveNoReplace(const std::string& from, const std::string& to, std::string* failure) {
  // A rename cannot create folders, so they are made first; they stay behind if the rename then
  // fails.
  if (int err = MakeFolders(ParentPath(to)); err != 0) return Failed(err, ParentPath(to), failure);
  if (int err = RenameNoReplace(from.c_str(), to.c_str()); err != 0) {
    if (err == EEXIST) {
      *failure = to + " already exists; nothing was replaced.";
      return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    }
    return Failed(err, to, failure);
  }
  return S_OK;
}

}  // namespace shellns
