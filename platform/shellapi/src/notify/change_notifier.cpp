// One inotify descriptor serves every registration. The host's thread adds
// and removes watches; a watcher thread reads the events, gathers them per
// registration and posts one message per registration once a burst has
// been quiet for a moment. The watcher touches nothing but this file's
// tables (under the lock) and the window services' PostMessage.
#include "notify/change_notifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "com/unique_fd.h"
#include "items/item_lists.h"
#include "shellapi/change_notify.h"
#include "shellapi/host_paths.h"
#include "shellapi/shell.h"
#include "virtual/sources/trash_source.h"
#include "winapi/window_services.h"

namespace shellns {
namespace {

using Clock = std::chrono::steady_clock;

// A burst is delivered once it has been quiet this long, and at the latest
// this long after it began, so that a steady stream still shows.
constexpr auto kQuiet = std::chrono::milliseconds(40);
constexpr auto kLongest = std::chrono::milliseconds(300);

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
  int wd;  // -1: not followed (not a folder on disk, or gone)
  LONG pending = 0;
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

class Notifier {
 public:
  ULONG Register(HWND hwnd, LONG events, UINT msg, WindowServices* services,
                 const std::string& hostPath);
  bool Deregister(ULONG id);
  std::size_t Watches() {
    std::lock_guard<std::mutex> hold(lock_);
    return watches_.size();
  }
  std::size_t Registrations() {
    std::lock_guard<std::mutex> hold(lock_);
    return registrations_.size();
  }

  WatchAdder adder = SystemAddWatch;
  bool limitReported = false;

 private:
  bool Start();
  void StopIfIdle(std::unique_lock<std::mutex>& hold);
  void Run();
  void Read();
  void Note(int wd, LONG kinds);
  // Ends the registrations of a watch the kernel dropped or we let go.
  void EndWatch(int wd, LONG kinds);
  // Posts the gathered kinds when the burst is over; the time to wait else.
  int Deliver();

  std::mutex lock_;
  UniqueFd inotify_;
  UniqueFd wake_;
  std::thread watcher_;
  bool stop_ = false;
  ULONG nextId_ = 1;
  std::map<ULONG, Registration> registrations_;
  std::map<int, std::set<ULONG>> watches_;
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

void Notifier::StopIfIdle(std::unique_lock<std::mutex>& hold) {
  if (!registrations_.empty() || !watcher_.joinable()) return;
  stop_ = true;
  const std::uint64_t one = 1;
  (void)!write(wake_.get(), &one, sizeof one);
  std::thread watcher = std::move(watcher_);
  hold.unlock();
  watcher.join();
  hold.lock();
  // Closing the descriptor drops any watch still held.
  watches_.clear();
  inotify_ = UniqueFd();
  wake_ = UniqueFd();
  pending_ = false;
}

ULONG Notifier::Register(HWND hwnd, LONG events, UINT msg, WindowServices* services,
                         const std::string& hostPath) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!Start()) return 0;
  int wd = -1;
  if (!hostPath.empty()) {
    wd = adder(inotify_.get(), hostPath.c_str(), kWatchMask);
    if (wd < 0) {
      if (errno == ENOSPC && !limitReported) {
        limitReported = true;
        std::fprintf(stderr,
                     "nestora: the system's limit of inotify watches is reached; folders "
                     "opened from now on are not followed (raise "
                     "fs.inotify.max_user_watches)\n");
      }
      StopIfIdle(hold);
      return 0;
    }
  }
  const ULONG id = nextId_++;
  registrations_[id] = Registration{hwnd, msg, events, services, wd};
  if (wd >= 0) watches_[wd].insert(id);
  return id;
}

bool Notifier::Deregister(ULONG id) {
  std::unique_lock<std::mutex> hold(lock_);
  auto it = registrations_.find(id);
  if (it == registrations_.end()) return false;
  const int wd = it->second.wd;
  registrations_.erase(it);
  if (wd >= 0) {
    auto watch = watches_.find(wd);
    if (watch != watches_.end()) {
      watch->second.erase(id);
      if (watch->second.empty()) {
        watches_.erase(watch);
        inotify_rm_watch(inotify_.get(), wd);
      }
    }
  }
  StopIfIdle(hold);
  return true;
}

void Notifier::Run() {
  for (;;) {
    int timeout = -1;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) return;
      timeout = Deliver();
    }
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      (void)!read(wake_.get(), &count, sizeof count);
    }
    if (fds[0].revents & POLLIN) Read();
  }
}

void Notifier::Read() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = read(inotify_.get(), buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard<std::mutex> hold(lock_);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        for (auto& [wd, ids] : watches_) Note(wd, SHCNE_UPDATEDIR);
      } else if (event->mask & (IN_DELETE_SELF | IN_UNMOUNT)) {
        EndWatch(event->wd, SHCNE_RMDIR);
      } else if (event->mask & IN_MOVE_SELF) {
        // The watch would follow the folder to its new place; the
        // registration was for the old one.
        inotify_rm_watch(inotify_.get(), event->wd);
        EndWatch(event->wd, SHCNE_RENAMEFOLDER);
      } else if (event->mask & IN_IGNORED) {
        EndWatch(event->wd, SHCNE_RMDIR);
      } else {
        Note(event->wd, KindsOf(event->mask));
      }
    }
  }
}

void Notifier::Note(int wd, LONG kinds) {
  auto watch = watches_.find(wd);
  if (watch == watches_.end() || kinds == 0) return;
  for (ULONG id : watch->second) {
    Registration& r = registrations_.at(id);
    r.pending |= kinds & r.events;
  }
  const Clock::time_point now = Clock::now();
  if (!pending_) first_ = now;
  pending_ = true;
  last_ = now;
}

void Notifier::EndWatch(int wd, LONG kinds) {
  auto watch = watches_.find(wd);
  if (watch == watches_.end()) return;
  Note(wd, kinds);
  for (ULONG id : watch->second) registrations_.at(id).wd = -1;
  watches_.erase(watch);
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

std::string WatchedPathOf(LPCITEMIDLIST pidl) {
  char path[MAX_PATH + 1];
  if (SHGetPathFromIDListA(pidl, path)) return WindowsPathToHost(path);
  // The Trash lists what its files folder holds, so that folder tells its
  // changes: a command that trashes, restores or deletes shows at once.
  LPITEMIDLIST trash = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &trash))) return {};
  const OwnedList owned(trash);
  const std::size_t size = ListBytes(trash);
  if (ListBytes(pidl) != size || std::memcmp(pidl, trash, size) != 0) return {};
  return HomeTrashDir() + "/files";
}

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
  if (!services || !hwnd || cEntries != 1 || !pshcne || !pshcne->pidl || pshcne->fRecursive) {
    return 0;
  }
  return shellns::TheNotifier().Register(hwnd, fEvents, wMsg, services,
                                         shellns::WatchedPathOf(pshcne->pidl));
}

BOOL SHChangeNotifyDeregister(ULONG ulID) {
  return shellns::TheNotifier().Deregister(ulID) ? TRUE : FALSE;
}

std::size_t ChangeNotifyRegistrationsAlive() { return shellns::ChangeRegistrationsAlive(); }
std::size_t ChangeNotifyWatchesAlive() { return shellns::ChangeWatchesAlive(); }
