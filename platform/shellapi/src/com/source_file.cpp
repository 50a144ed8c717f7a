#include "com/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "com/unique_fd.h"

namespace shellns {
namespace {

// Each refused path is reported once: folders read their sources often.
void SayOnce(const std::string& path, const char* why) {
  static std::set<std::string> said;  // the host's thread only, as the whole layer
  if (said.insert(path).second) std::fprintf(stderr, "%s ignored: %s\n", path.c_str(), why);
}

}  // namespace

std::optional<std::string> ReadSourceFile(const std::string& path) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    SayOnce(path, "not a regular file");
    return std::nullopt;
  }
  if (static_cast<std::size_t>(st.st_size) > kMaxSourceFileBytes) {
    SayOnce(path, "larger than the limit for such files");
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
        SayOnce(path, "larger than the limit for such files");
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

}  // namespace shellns
