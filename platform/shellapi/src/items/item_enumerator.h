// An enumerator over a folder's own items, followed by those of another
// enumerator (the desktop's file-system entries after its virtual items).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shellapi/interfaces.h"
#include "winapi/com_ptr.h"

namespace shellns {

// items: each one item's bytes, size word included, without a terminator.
// The enumerator keeps listing alive as long as it lives: a folder can tell
// by it whether a listing of its is under way.
ComPtr<IEnumIDList> CreateItemEnumerator(std::vector<std::string> items, ComPtr<IEnumIDList> tail,
                                         std::shared_ptr<const void> listing = nullptr);

}  // namespace shellns
