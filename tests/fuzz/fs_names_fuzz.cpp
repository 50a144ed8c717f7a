// Entry names on arbitrary bytes: every shown form is valid text that leads
// back to the bytes, and the natural order is an order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "com/utf_conversions.h"
#include "com/name_escapes.h"
#include "items/natural_compare.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

int Sign(int v) { return (v > 0) - (v < 0); }

// What UnescapeName refuses to spell.
bool IsEntryLike(std::string_view bytes) {
  return !bytes.empty() && bytes != "." && bytes != ".." &&
         bytes.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool for_parsing : {false, true}) {
    const std::string shown = shellns::EscapeName(bytes, for_parsing);
    Check(shellns::IsValidUtf8(shown));
    const auto wide = shellns::Utf8ToUtf16(shown);
    Check(wide.has_value());
    Check(shellns::Utf16ToUtf8(*wide) == shown);
    if (for_parsing) Check(shown.find('\\') == std::string::npos);
    // A text with an escape means the bytes it spells, one without means
    // itself: so no two names share a text.
    const auto spelt = shellns::UnescapeName(shown);
    Check(spelt ? *spelt == bytes : shown == bytes || !IsEntryLike(bytes));
  }
  const std::string_view a = bytes.substr(0, size / 2), b = bytes.substr(size / 2);
  const int ab = Sign(shellns::NaturalCompare(a, b));
  Check(ab == -Sign(shellns::NaturalCompare(b, a)));
  Check((ab == 0) == (a == b));
  return 0;
}
