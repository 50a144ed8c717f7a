// Names between UTF-8 strings and the shell's wide text and STRRETs.
#pragma once

#include <string>
#include <string_view>

#include "shellapi/types.h"

namespace shellns {

// Invalid sequences become U+FFFD.
std::u16string WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::u16string_view text);

// Fills a STRRET with an allocator-owned wide copy of the name.
HRESULT SetStrRet(STRRET* out, std::string_view utf8);
// Reads a STRRET as a folder filled it for that item, and frees wide text.
std::string TakeStrRet(STRRET* name, LPCITEMIDLIST pidl);

}  // namespace shellns
