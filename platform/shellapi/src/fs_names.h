// Entry names are raw bytes; the shell's names are UTF-8 text. A name that is
// not valid UTF-8 is shown with each invalid byte as "%XX" (and "%" itself as
// "%25"), so that the text leads back to the bytes. Forms for parsing also
// escape "\", the separator of the shell's paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shellns {

bool IsValidUtf8(std::string_view bytes);

// The name as text; for_parsing also escapes "\".
std::string EscapeName(std::string_view name, bool for_parsing);

// The bytes an escaped text stands for; nullopt when it holds no escape to undo.
std::optional<std::string> UnescapeName(std::string_view text);

// Conversions between valid UTF-8 and UTF-16; nullopt for broken input.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16);

}  // namespace shellns
