// The bookmarks parser on arbitrary text. Seeds in tests/fuzz/corpus/bookmarks;
// run on a copy of them, as libFuzzer adds what it finds to the folder it is given.
#include <cstdint>
#include <cstdlib>

#include "virtual/sources/bookmarks_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const shellns::Bookmark& bookmark : shellns::ParseBookmarks(text)) {
    // Every bookmark kept is an absolute local path without a NUL in it.
    if (bookmark.path.empty() || bookmark.path[0] != '/' ||
        bookmark.path.find('\0') != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
