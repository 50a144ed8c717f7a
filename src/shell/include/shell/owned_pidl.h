// The one owner of an item ID list outside a node: freed when it goes, or
// handed on with release().
#pragma once

#include <memory>

#include "shellapi/interfaces.h"

// Frees through the shell allocator, which ignores blocks it does not hold:
// unlike FreePidl it is not asked first, since every list given to an owner
// comes from it.
struct TPidlFree {
  void operator()(ITEMIDLIST* pidl) const;
};
using TOwnedPidl = std::unique_ptr<ITEMIDLIST, TPidlFree>;
