// Directory streams: an owner that closes them, a reader of a folder's
// entries, and the two names every listing skips.
#pragma once

#include <dirent.h>
#include <errno.h>
#include <unistd.h>

#include <cstddef>
#include <memory>

#include "com/unique_fd.h"

namespace shellns {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// A folder's entries read with getdents64 into a buffer of its own. The
// first read is small, so a probe for whether a folder has entries reads
// little of a big one; the reads after it are as big as readdir's.
class DirReader {
 public:
  explicit DirReader(UniqueFd fd) : fd_(std::move(fd)) {}

  int fd() const { return fd_.get(); }

  // The next entry; nullptr at the end (errno 0) or on a failure (errno set).
  const dirent64* Next() {
    if (pos_ == end_) {
      if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBigRead);
      const ssize_t got = getdents64(fd_.get(), buffer_.get(), first_ ? kFirstRead : kBigRead);
      first_ = false;
      if (got <= 0) {
        if (got == 0) errno = 0;
        pos_ = end_ = 0;
        return nullptr;
      }
      pos_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    const auto* e = reinterpret_cast<const dirent64*>(buffer_.get() + pos_);
    pos_ += e->d_reclen;
    return e;
  }

  // Back to the first entry, read small again.
  void Rewind() {
    lseek(fd_.get(), 0, SEEK_SET);
    pos_ = end_ = 0;
    first_ = true;
  }

 private:
  static constexpr std::size_t kFirstRead = 4 * 1024;
  static constexpr std::size_t kBigRead = 32 * 1024;

  const UniqueFd fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0, end_ = 0;  // of the entries read and not yet handed out
  bool first_ = true;
};

// "." and "..", which readdir lists and nobody shows.
inline bool IsSelfOrParent(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace shellns
