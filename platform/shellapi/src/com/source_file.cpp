#include "com/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "com/unique_fd.h"

namespace shellns {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Each refused path is reported once: folders read their sources often.
void SayOnce(const std::string& path, const char* why) {
  static std::mutex lock;  // listings read their files on several threads
  static std::set<std::string> said;
  const std::lock_guard<std::mutex> hold(lock);
  if (said.insert(path).second) std::fprintf(stderr, "%s ignored: %s\n", path.c_str(), why);
}

// The file is named for messages only: folder, then entry name if any.
std::optional<std::string> ReadOpened(const UniqueFd& fd, std::string_view folder,
                                      std::string_view name, struct stat* opened) {
  if (fd.get() < 0) return std::nullopt;
  const auto path = [&] {
    return name.empty() ? std::string(folder) : std::string(folder) + "/" + std::string(name);
  };
  struct stat& st = *opened;
  if (fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    SayOnce(path(), "not a regular file");
    return std::nullopt;
  }
  if (static_cast<std::size_t>(st.st_size) > kMaxSourceFileBytes) {
    SayOnce(path(), "larger than the limit for such files");
    return std::nullopt;
  }
  // The size is a hint only: files of /proc say 0, and a file may grow
  // while it is read. A file that shows its size is done at that size.
  const auto hint = static_cast<std::size_t>(st.st_size);
  std::string text(hint > 0 ? hint : 4096, '\0');
  std::size_t used = 0;
  while (hint == 0 || used < hint) {
    if (used == text.size()) {
      if (used > kMaxSourceFileBytes) {
        SayOnce(path(), "larger than the limit for such files");
        return std::nullopt;
      }
      text.resize(std::min(text.size() * 2, kMaxSourceFileBytes + 1));
    }
    const ssize_t n = read(fd.get(), text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  text.resize(used);
  return text;
}

}  // namespace

std::optional<std::string> ReadSourceFile(const std::string& path) {
  struct stat st;
  return ReadOpened(UniqueFd(open(path.c_str(), kOpenFlags)), path, {}, &st);
}

std::optional<std::string> ReadSourceFileAt(int dir_fd, std::string_view dir_path,
                                            const char* name, bool follow_links,
                                            struct stat* opened) {
  const int flags = kOpenFlags | (follow_links ? 0 : O_NOFOLLOW);
  return ReadOpened(UniqueFd(openat(dir_fd, name, flags)), dir_path, name, opened);
}

}  // namespace shellns
