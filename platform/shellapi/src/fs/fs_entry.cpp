/*
 * Gathers what the system knows about an open folder and its entries and answers questions from
 * it. ReadFolderContext describes the user and the folder, StatEntry one entry; UserMay then
 * decides from those two records alone, without a system call. HasSubfolder uses them too and
 * opens the directory only when they do not settle the answer. Nothing is cached between calls,
 * and the caller's dirfd stays open throughout.
 */
#include "fs/fs_entry.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "com/text_lines.h"
#include "fs/dir_stream.h"

namespace shellns {
namespace {

// File systems whose folders we never list just to draw an expand button.
bool IsRemoteFs(long type) {
  // Where long has 32 bits, the CIFS and SMB2 numbers arrive negative; the cast makes them match
  // their labels.
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs and friends)
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x0187:      // autofs: a look would mount it
      return true;
    default:
      return false;
  }
}

// Leaves is_link and broken alone: StatEntry sets those, as a followed stat cannot show that a
// link was passed.
void Fill(const struct stat& st, FsEntry* out) {
  out->is_dir = S_ISDIR(st.st_mode);
  out->mode = st.st_mode;
  out->uid = st.st_uid;
  out->gid = st.st_gid;
  out->nlink = st.st_nlink;
  out->dev = st.st_dev;
  out->size = st.st_size;
  out->mtime = st.st_mtim;
}

// Lists a folder until it meets a directory.
bool ListingHoldsFolder(int dirfd, const char* name) {
  const int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  DirPtr dir(fdopendir(fd));
  // On success the stream owns fd, so it is closed by hand only here; the fstatat below may use it
  // while dir lives.
  if (!dir) {
    close(fd);
    return false;
  }
  while (const dirent* e = readdir(dir.get())) {
    if (IsSelfOrParent(e->d_name)) continue;
    if (e->d_type == DT_DIR) return true;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool StatEntry(int dirfd, const char* name, unsigned char d_type, FsEntry* out) {
  struct stat st;
  *out = FsEntry{};
  // A known link skips the lstat. An entry of another or unknown type that proves to be a link
  // falls through to the stat of its target.
  if (d_type != DT_LNK) {
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(st.st_mode)) {
      Fill(st, out);
      return true;
    }
  }
  out->is_link = true;
  if (fstatat(dirfd, name, &st, 0) == 0) {
    Fill(st, out);
    return true;
  }
  // Gone, dangling or looping: only the link itself can tell which.
  if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  Fill(st, out);
  out->broken = true;
  return true;
}

bool ReadFolderContext(int dirfd, FsFolderContext* out) {
  struct stat st;
  if (fstat(dirfd, &st) != 0) return false;
  *out = FsFolderContext{};
  out->euid = geteuid();
  // getgroups need not report the effective group, so it is added separately.
  out->groups.push_back(getegid());
  const int n = getgroups(0, nullptr);
  if (n > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(n));
    const int got = getgroups(n, more.data());
    if (got > 0) out->groups.insert(out->groups.end(), more.begin(), more.begin() + got);
  }
  out->folder_uid = st.st_uid;
  out->folder_sticky = (st.st_mode & S_ISVTX) != 0;
  out->dev = st.st_dev;
  struct statvfs vfs;
  out->read_only_mount = fstatvfs(dirfd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
  struct statfs fs;
  out->remote = fstatfs(dirfd, &fs) == 0 && IsRemoteFs(fs.f_type);
  // Adding or removing entries takes search as well as write permission. AT_EACCESS checks the
  // effective ids, matching euid above.
  out->folder_writable =
      !out->read_only_mount && faccessat(dirfd, ".", W_OK | X_OK, AT_EACCESS) == 0;
  return true;
}

bool UserMay(const FsFolderContext& ctx, const FsEntry& entry, int right) {
  // Comes before the root check, since root cannot write to a read-only mount either.
  if (right == W_OK && ctx.read_only_mount) return false;
  if (ctx.euid == 0) return true;
  const mode_t owner = right == W_OK ? S_IWUSR : S_IRUSR;
  const mode_t group = right == W_OK ? S_IWGRP : S_IRGRP;
  const mode_t other = right == W_OK ? S_IWOTH : S_IROTH;
  // The first matching class decides alone: an owner of a file with mode 0044 may not read it,
  // though group and others may.
  if (entry.uid == ctx.euid) return (entry.mode & owner) != 0;
  if (std::find(ctx.groups.begin(), ctx.groups.end(), entry.gid) != ctx.groups.end()) {
    return (entry.mode & group) != 0;
  }
  return (entry.mode & other) != 0;
}

bool HasSubfolder(int dirfd, const char* name, const FsEntry& entry, const FsFolderContext& ctx) {
  if (!entry.is_dir) return false;
  // A mount point, or a link into another file system, may be a network
  // mount that a look would hang on.
  if (ctx.remote || entry.dev != ctx.dev) return true;
  // Each sub-folder's ".." adds a link to the usual two: 2 means none, 3 means one. A count of 1
  // means the file system keeps no such count, so the folder is listed.
  if (entry.nlink >= 2) return entry.nlink > 2;
  return ListingHoldsFolder(dirfd, name);
}

NameSet ReadHiddenList(int dirfd) {
  NameSet names;
  // O_NONBLOCK keeps a FIFO of this name from blocking the open before the type check below.
  const int fd = openat(dirfd, ".hidden", O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return names;
  struct stat st;
  // A small text file; anything else is not a list of names.
  constexpr off_t kMaxHiddenListBytes = 1 << 20;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxHiddenListBytes) {
    close(fd);
    return names;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fd);
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = TakeLine(&rest);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) names.emplace(line);
  }
  return names;
}

}  // namespace shellns
