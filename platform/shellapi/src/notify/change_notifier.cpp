// One inotify descriptor serves every registration. The host's thread adds
// and removes watches; a watcher thread reads the events, gathers them per
// registration and posts one message per registration once a burst has
// been quiet for a moment. The watcher touches nothing but this file's
// tables (under the lock), the watches of the subtrees and source files it
// follows, and the window services' PostMessage.
#include "notify/change_notifier.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "com/unique_fd.h"
#include "desktop/drive_map.h"
#include "desktop/mount_table_watch.h"
#include "fs/dir_stream.h"
#include "notify/watch_targets.h"
#include "shellapi/change_notify.h"
#include "winapi/window_services.h"

namespace shellns {
namespace {

using Clock = std::chrono::steady_clock;

// A burst is delivered once it has been quiet this long, and at the latest
// this long after it began, so that a steady stream still shows.
constexpr auto kQuiet = std::chrono::milliseconds(40);
constexpr auto kLongest = std::chrono::milliseconds(300);

// One mask for every watch: inotify keeps one watch per folder, so a
// folder watched for itself and for a source file in it shares it.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                     IN_ONLYDIR | IN_EXCL_UNLINK;

int SystemAddWatch(int fd, const char* path, std::uint32_t mask) {
  return inotify_add_watch(fd, path, mask);
}

struct Registration {
  HWND hwnd;
  UINT msg;
  LONG events;
  WindowServices* services;
  bool recursive = false;
  // Told what the mount table's changes are.
  bool mounts = false;
  // The folder's own watch; -1 when none, or once the folder went.
  int root = -1;
  // The watches told every change in their folder: the root's, and with
  // recursive the folders below it.
  std::set<int> folders;
  // A source file followed (empty for none), through the watch of its
  // folder or, while that folder is missing, of the nearest one above it
  // that exists; source_step is the name in that folder leading to it.
  std::string source;
  int source_watch = -1;
  std::string source_step;
  bool source_reached = false;
  LONG pending = 0;
};

struct Watch {
  std::string path;
  std::set<ULONG> folder;   // registrations told every change in it
  std::set<ULONG> sources;  // registrations told the changes of their source_step
};

// The kinds one inotify event stands for.
LONG KindsOf(std::uint32_t mask) {
  const bool dir = (mask & IN_ISDIR) != 0;
  LONG kinds = 0;
  if (mask & IN_CREATE) kinds |= dir ? SHCNE_MKDIR : SHCNE_CREATE;
  if (mask & IN_DELETE) kinds |= dir ? SHCNE_RMDIR : SHCNE_DELETE;
  if (mask & (IN_MOVED_FROM | IN_MOVED_TO)) kinds |= dir ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM;
  if (mask & IN_ATTRIB) kinds |= SHCNE_ATTRIBUTES;
  if (mask & IN_CLOSE_WRITE) kinds |= SHCNE_UPDATEITEM;
  return kinds;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsSubfolder(int dirfd, const dirent* d) {
  if (d->d_type != DT_UNKNOWN) return d->d_type == DT_DIR;
  struct stat st;
  return fstatat(dirfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

class Notifier {
 public:
  ULONG Register(HWND hwnd, LONG events, UINT msg, WindowServices* services,
                 const WatchTarget& target, bool recursive);
  bool Deregister(ULONG id);
  std::size_t Watches() {
    std::lock_guard<std::mutex> hold(lock_);
    return watches_.size();
  }
  std::size_t Registrations() {
    std::lock_guard<std::mutex> hold(lock_);
    return registrations_.size();
  }

  // Atomic: a test sets it while the watcher may add watches.
  std::atomic<WatchAdder> adder{SystemAddWatch};
  bool limitReported = false;

 private:
  bool Start();
  void Wake();
  void StopIfIdle(std::unique_lock<std::mutex>& hold);
  // A watch of the folder (the one it has when already watched); -1 with
  // errno set when there is none. A folder found below a subtree's root is
  // watched only if it still is one, not a link put in its place.
  int AddWatch(const std::string& path, bool followLink = true);
  // Lets go of the registration's use of a watch, and of the watch when
  // nothing else uses it.
  void Release(int wd, ULONG id, bool source);
  void Drop(ULONG id);
  // Watches the folder for the registration, and with recursive every
  // folder below it; false when the folder itself cannot be watched.
  bool FollowTree(ULONG id, Registration& r, const std::string& path, bool root);
  bool FollowSource(ULONG id, Registration& r);
  void Tell(Registration& r, LONG kinds);

  void Run();
  void Read();
  void Handle(const inotify_event& event);
  // A watch the kernel dropped, or that we let go because its folder moved.
  void EndWatch(int wd, LONG kinds);
  // The work an event asks for that adds watches, done once the queue is
  // read: a folder met while reading may have moved on by then.
  void AfterEvents();
  // Posts the gathered kinds when the burst is over; the time to wait else.
  int Deliver();

  std::mutex lock_;
  UniqueFd inotify_;
  UniqueFd wake_;
  std::thread watcher_;
  bool stop_ = false;
  ULONG nextId_ = 1;
  std::map<ULONG, Registration> registrations_;
  std::map<int, Watch> watches_;
  // Lives until the watcher stops, so that its descriptor is never closed
  // under the watcher's poll.
  std::optional<MountTableWatch> mountTable_;
  std::vector<std::pair<ULONG, std::string>> newFolders_;
  std::set<ULONG> refollow_;
  bool mountsChanged_ = false;
  bool pending_ = false;
  Clock::time_point first_;
  Clock::time_point last_;
};

Notifier& TheNotifier() {
  static Notifier* notifier = new Notifier();  // lives until the process ends
  return *notifier;
}

bool Notifier::Start() {
  if (watcher_.joinable()) return true;
  inotify_ = UniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  wake_ = UniqueFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!inotify_ || !wake_) {
    inotify_ = UniqueFd();
    wake_ = UniqueFd();
    return false;
  }
  stop_ = false;
  watcher_ = std::thread([this] { Run(); });
  return true;
}

void Notifier::Wake() {
  const std::uint64_t one = 1;
  (void)!write(wake_.get(), &one, sizeof one);
}

void Notifier::StopIfIdle(std::unique_lock<std::mutex>& hold) {
  if (!registrations_.empty() || !watcher_.joinable()) return;
  stop_ = true;
  Wake();
  std::thread watcher = std::move(watcher_);
  hold.unlock();
  watcher.join();
  hold.lock();
  // Closing the descriptor drops any watch still held.
  watches_.clear();
  inotify_ = UniqueFd();
  wake_ = UniqueFd();
  mountTable_.reset();
  newFolders_.clear();
  refollow_.clear();
  mountsChanged_ = false;
  pending_ = false;
}

int Notifier::AddWatch(const std::string& path, bool followLink) {
  // The kernel takes no longer path; folders that deep are not followed.
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int wd = adder.load()(inotify_.get(), path.c_str(),
                              followLink ? kWatchMask : kWatchMask | IN_DONT_FOLLOW);
  if (wd < 0) {
    if (errno == ENOSPC && !limitReported) {
      limitReported = true;
      std::fprintf(stderr,
                   "nestora: the system's limit of inotify watches is reached; folders "
                   "opened from now on are not followed (raise "
                   "fs.inotify.max_user_watches)\n");
      errno = ENOSPC;
    }
    return -1;
  }
  watches_[wd].path = path;
  return wd;
}

void Notifier::Release(int wd, ULONG id, bool source) {
  auto it = watches_.find(wd);
  if (it == watches_.end()) return;
  (source ? it->second.sources : it->second.folder).erase(id);
  if (it->second.folder.empty() && it->second.sources.empty()) {
    inotify_rm_watch(inotify_.get(), wd);
    watches_.erase(it);
  }
}

void Notifier::Drop(ULONG id) {
  auto it = registrations_.find(id);
  if (it == registrations_.end()) return;
  for (int wd : it->second.folders) Release(wd, id, false);
  if (it->second.source_watch >= 0) Release(it->second.source_watch, id, true);
  registrations_.erase(it);
}

bool Notifier::FollowTree(ULONG id, Registration& r, const std::string& path, bool root) {
  std::deque<std::string> todo{path};
  std::set<int> seen;  // a bind mount may show a folder inside itself
  while (!todo.empty()) {
    const std::string folder = std::move(todo.front());
    todo.pop_front();
    const int wd = AddWatch(folder, folder == path);
    if (wd < 0) {
      if (folder == path) return false;
      if (errno == ENOSPC) break;  // within the limit: the rest goes unfollowed
      continue;
    }
    watches_[wd].folder.insert(id);
    r.folders.insert(wd);
    if (root && folder == path) r.root = wd;
    if (!r.recursive || !seen.insert(wd).second) continue;
    DirPtr dir(opendir(folder.c_str()));
    if (!dir) continue;
    while (const dirent* d = readdir(dir.get())) {
      if (!IsSelfOrParent(d->d_name) && IsSubfolder(dirfd(dir.get()), d)) {
        todo.push_back(JoinPath(folder, d->d_name));
      }
    }
  }
  return true;
}

bool Notifier::FollowSource(ULONG id, Registration& r) {
  if (r.source.empty() || r.source[0] != '/') return false;
  std::string folder = ParentOf(r.source);
  std::string step = NameOf(r.source);
  for (;;) {
    const int wd = AddWatch(folder);
    if (wd >= 0) {
      watches_[wd].sources.insert(id);
      r.source_watch = wd;
      r.source_step = step;
      r.source_reached = folder == ParentOf(r.source);
      return true;
    }
    if ((errno != ENOENT && errno != ENOTDIR) || folder == "/") return false;
    step = NameOf(folder);
    folder = ParentOf(folder);
  }
}

void Notifier::Tell(Registration& r, LONG kinds) {
  kinds &= r.events;
  if (kinds == 0) return;
  r.pending |= kinds;
  const Clock::time_point now = Clock::now();
  if (!pending_) first_ = now;
  pending_ = true;
  last_ = now;
}

ULONG Notifier::Register(HWND hwnd, LONG events, UINT msg, WindowServices* services,
                         const WatchTarget& target, bool recursive) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!Start()) return 0;
  const ULONG id = nextId_++;
  Registration& r = registrations_[id];
  r.hwnd = hwnd;
  r.msg = msg;
  r.events = events;
  r.services = services;
  r.recursive = recursive;
  bool followed = target.folder.empty() || FollowTree(id, r, target.folder, true);
  if (followed && target.mounts) {
    if (!mountTable_) {
      mountTable_.emplace(MountInfoPath());
      Wake();  // the watcher polls the table from now on
    }
    r.mounts = true;
    if (mountTable_->PollFd() < 0) r.source = mountTable_->path();
  }
  if (!target.source_file.empty()) r.source = target.source_file;
  if (followed && !r.source.empty()) followed = FollowSource(id, r);
  if (!followed) {
    Drop(id);
    StopIfIdle(hold);
    return 0;
  }
  return id;
}

bool Notifier::Deregister(ULONG id) {
  std::unique_lock<std::mutex> hold(lock_);
  if (registrations_.count(id) == 0) return false;
  Drop(id);
  StopIfIdle(hold);
  return true;
}

void Notifier::Run() {
  for (;;) {
    int timeout = -1;
    int mounts = -1;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) return;
      timeout = Deliver();
      if (mountTable_) mounts = mountTable_->PollFd();
    }
    // A negative descriptor is skipped by poll.
    pollfd fds[3] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}, {mounts, POLLPRI, 0}};
    if (poll(fds, 3, timeout) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!read(wake_.get(), &count, sizeof count);
    }
    if (fds[0].revents & POLLIN) Read();
    if (fds[2].revents & (POLLPRI | POLLERR)) {
      std::lock_guard<std::mutex> hold(lock_);
      mountsChanged_ = true;
      AfterEvents();
    }
  }
}

void Notifier::Read() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = read(inotify_.get(), buffer, sizeof buffer);
    std::lock_guard<std::mutex> hold(lock_);
    if (n <= 0) {
      AfterEvents();
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      Handle(*event);
    }
  }
}

void Notifier::Handle(const inotify_event& event) {
  if (event.mask & IN_Q_OVERFLOW) {
    // Anything may have changed: every registration refreshes, subtrees
    // look for folders they missed.
    for (auto& [id, r] : registrations_) {
      Tell(r, SHCNE_UPDATEDIR);
      auto root = watches_.find(r.root);
      if (r.recursive && root != watches_.end()) newFolders_.emplace_back(id, root->second.path);
      if (r.source_watch >= 0) refollow_.insert(id);
    }
    mountsChanged_ = true;
    return;
  }
  if (event.mask & (IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED)) {
    EndWatch(event.wd, SHCNE_RMDIR);
    return;
  }
  if (event.mask & IN_MOVE_SELF) {
    // The watch would follow the folder to its new place; the
    // registrations were for the old one.
    inotify_rm_watch(inotify_.get(), event.wd);
    EndWatch(event.wd, SHCNE_RENAMEFOLDER);
    return;
  }
  auto it = watches_.find(event.wd);
  if (it == watches_.end()) return;
  const Watch& watch = it->second;
  const std::string name = event.len > 0 ? event.name : "";
  const bool folderCame = (event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO));
  for (ULONG id : watch.folder) {
    Registration& r = registrations_.at(id);
    Tell(r, KindsOf(event.mask));
    if (r.recursive && folderCame) newFolders_.emplace_back(id, JoinPath(watch.path, name));
  }
  for (ULONG id : watch.sources) {
    Registration& r = registrations_.at(id);
    if (name != r.source_step) continue;
    if (!r.source_reached) {
      refollow_.insert(id);  // a folder on the way to the source came
    } else if (r.mounts) {
      mountsChanged_ = true;
    } else {
      Tell(r, SHCNE_UPDATEDIR);
    }
  }
}

void Notifier::EndWatch(int wd, LONG kinds) {
  auto it = watches_.find(wd);
  if (it == watches_.end()) return;
  const Watch watch = std::move(it->second);
  watches_.erase(it);
  for (ULONG id : watch.folder) {
    Registration& r = registrations_.at(id);
    r.folders.erase(wd);
    if (r.root == wd) {
      // The registration's folder went: told once, then silent.
      Tell(r, kinds);
      r.root = -1;
      for (int other : r.folders) Release(other, id, false);
      r.folders.clear();
      continue;
    }
    // A folder inside a subtree: its parent told the change. What was
    // below it goes too; a move within the subtree adds it back.
    const std::string below = JoinPath(watch.path, "");
    for (auto f = r.folders.begin(); f != r.folders.end();) {
      auto other = watches_.find(*f);
      if (other != watches_.end() && other->second.path.starts_with(below)) {
        const int gone = *f;
        f = r.folders.erase(f);
        Release(gone, id, false);
      } else {
        ++f;
      }
    }
  }
  // A source's folder, or one on the way to it, went: follow it from the
  // nearest folder above that is still there.
  for (ULONG id : watch.sources) {
    registrations_.at(id).source_watch = -1;
    refollow_.insert(id);
  }
}

void Notifier::AfterEvents() {
  for (auto& [id, path] : newFolders_) {
    auto it = registrations_.find(id);
    if (it != registrations_.end() && it->second.root >= 0) FollowTree(id, it->second, path, false);
  }
  newFolders_.clear();
  for (ULONG id : refollow_) {
    auto it = registrations_.find(id);
    if (it == registrations_.end()) continue;
    Registration& r = it->second;
    const int old = std::exchange(r.source_watch, -1);
    const bool followed = FollowSource(id, r);
    if (old >= 0 && old != r.source_watch) Release(old, id, true);
    // The source may have come with the folder.
    if (!followed || !r.source_reached) continue;
    if (r.mounts) {
      mountsChanged_ = true;
    } else {
      Tell(r, SHCNE_UPDATEDIR);
    }
  }
  refollow_.clear();
  if (mountsChanged_ && mountTable_) {
    if (const LONG kinds = mountTable_->Reread()) {
      MountsChanged();
      for (auto& [id, r] : registrations_) {
        if (r.mounts) Tell(r, kinds);
      }
    }
  }
  mountsChanged_ = false;
}

int Notifier::Deliver() {
  if (!pending_) return -1;
  const Clock::time_point now = Clock::now();
  if (now - last_ < kQuiet && now - first_ < kLongest) {
    const auto wait = std::min(last_ + kQuiet, first_ + kLongest) - now;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
  }
  for (auto& [id, r] : registrations_) {
    if (r.pending == 0) continue;
    r.services->PostMessage(r.hwnd, r.msg, static_cast<WPARAM>(id), static_cast<LPARAM>(r.pending));
    r.pending = 0;
  }
  pending_ = false;
  return -1;
}

}  // namespace

std::size_t ChangeWatchesAlive() { return TheNotifier().Watches(); }
std::size_t ChangeRegistrationsAlive() { return TheNotifier().Registrations(); }
void SetWatchAdderForTesting(WatchAdder adder) {
  TheNotifier().adder = adder ? adder : SystemAddWatch;
}
bool WatchLimitReported() { return TheNotifier().limitReported; }
void ResetWatchLimitReportForTesting() { TheNotifier().limitReported = false; }

}  // namespace shellns

ULONG SHChangeNotifyRegister(HWND hwnd, int fSources, LONG fEvents, UINT wMsg, int cEntries,
                             const SHChangeNotifyEntry* pshcne) {
  (void)fSources;
  WindowServices* services = CurrentWindowServices();
  if (!services || !hwnd || cEntries != 1 || !pshcne || !pshcne->pidl) return 0;
  return shellns::TheNotifier().Register(hwnd, fEvents, wMsg, services,
                                         shellns::WatchTargetOf(pshcne->pidl),
                                         pshcne->fRecursive != FALSE);
}

BOOL SHChangeNotifyDeregister(ULONG ulID) {
  return shellns::TheNotifier().Deregister(ulID) ? TRUE : FALSE;
}

std::size_t ChangeNotifyRegistrationsAlive() { return shellns::ChangeRegistrationsAlive(); }
std::size_t ChangeNotifyWatchesAlive() { return shellns::ChangeWatchesAlive(); }
