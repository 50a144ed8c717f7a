// Entry names are raw bytes; the shell's names are UTF-8 text. A name that is
// not valid UTF-8 is shown with each invalid byte as "%XX" (and "%" itself as
// "%25"), so that the text leads back to the bytes. Forms for parsing also
// escape "\", the separator of the shell's paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shellns {

// Whether EscapeName gives the name back as it stands.
bool IsPlainName(std::string_view name, bool for_parsing);

// The name as text; for_parsing also escapes "\".
std::string EscapeName(std::string_view name, bool for_parsing);

// The bytes an escaped text stands for; nullopt when it holds no escape to undo.
std::optional<std::string> UnescapeName(std::string_view text);

}  // namespace shellns
