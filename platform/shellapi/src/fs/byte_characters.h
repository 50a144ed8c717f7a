// A scope in which this thread's character type is "C". fnmatch, which GIO's
// type guesses run against the type globs, turns pattern and name into wide
// characters on every call in a UTF-8 locale; the globs hold only ASCII stars
// and brackets, which match bytes alike.
#pragma once

#include <locale.h>

namespace shellns {

class ByteCharacters {
 public:
  ByteCharacters() : before_(Bytes() != kNone ? uselocale(Bytes()) : kNone) {}
  ~ByteCharacters() {
    if (before_ != kNone) uselocale(before_);
  }
  ByteCharacters(const ByteCharacters&) = delete;
  ByteCharacters& operator=(const ByteCharacters&) = delete;

 private:
  static inline const locale_t kNone = static_cast<locale_t>(0);
  static locale_t Bytes() {
    static const locale_t bytes = newlocale(LC_CTYPE_MASK, "C", kNone);
    return bytes;
  }

  const locale_t before_;
};

}  // namespace shellns
