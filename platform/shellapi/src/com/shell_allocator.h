// The shell allocator, for the blocks this namespace hands out (item ID
// lists, STRRET texts): the object SHGetMalloc gives, which lives forever.
#pragma once

#include "shellapi/interfaces.h"

namespace shellns {

IMalloc* ShellAllocator();

}  // namespace shellns
