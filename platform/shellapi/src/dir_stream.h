// Directory streams: an owner that closes them, and the two names every
// listing skips.
#pragma once

#include <dirent.h>

#include <memory>

namespace shellns {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// "." and "..", which readdir lists and nobody shows.
inline bool IsSelfOrParent(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

}  // namespace shellns
