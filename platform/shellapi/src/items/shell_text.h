// Names between UTF-8 strings and the shell's STRRETs.
#pragma once

#include <string>
#include <string_view>

#include "shellapi/types.h"

namespace shellns {

// Fills a STRRET with an allocator-owned wide copy of the name.
HRESULT SetStrRet(STRRET* out, std::string_view utf8);
// Reads a STRRET as a folder filled it for that item, and frees wide text.
std::string TakeStrRet(STRRET* name, LPCITEMIDLIST pidl);

}  // namespace shellns
