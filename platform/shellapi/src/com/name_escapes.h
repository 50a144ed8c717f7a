// Entry names are raw bytes; the shell's names are UTF-8 text. A name that is
// not valid UTF-8 is shown with each invalid byte as "%XX" (and "%" itself as
// "%25"), so that the text leads back to the bytes. Forms for parsing also
// escape "\", the separator of the shell's paths. A name that already holds
// "%" and two hex digits is escaped too ("p_%FF" shows as "p_%25FF"), so no
// two names share a text: a text with an escape in it always means the bytes
// its escapes spell, and a text without one means itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shellns {

// Whether EscapeName gives the name back as it stands.
bool IsPlainName(std::string_view name, bool for_parsing);

// The name as text; for_parsing also escapes "\".
std::string EscapeName(std::string_view name, bool for_parsing);

// The bytes an escaped text stands for; nullopt when it holds no escape to
// undo, or when those bytes could be no entry's name ("", ".", "..", or
// holding "/" or NUL): such a text can only mean itself.
std::optional<std::string> UnescapeName(std::string_view text);

}  // namespace shellns
