// Conversions between UTF-8 and UTF-16. Entry names convert strictly, so that
// a name leads back to its bytes; the shell's other texts leniently.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shellns {

// Length of the well-formed UTF-8 sequence at s[i]; 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i);
bool IsValidUtf8(std::string_view bytes);

// Strict: nullopt for ill-formed input.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16);

// Lenient: each ill-formed sequence becomes U+FFFD.
std::u16string WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::u16string_view text);

}  // namespace shellns
