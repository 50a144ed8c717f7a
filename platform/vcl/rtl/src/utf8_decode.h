// One step of UTF-8 decoding, shared by the case mapping and the UTF-16
// conversion.
#pragma once

#include <cstddef>
#include <string>

namespace rtl_detail {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at s[i] and moves i past it. A malformed sequence
// answers kInvalid and moves i past its first byte only.
char32_t DecodeUtf8(const std::string& s, std::size_t& i);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace rtl_detail
