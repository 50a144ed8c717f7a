// The pieces every folder's CompareIDs is built from.
#pragma once

#include "items/item_lists.h"
#include "shellapi/types.h"

namespace shellns {

// Negative, zero or positive, as CompareIDs' codes are built from.
template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// An order as CompareIDs answers it.
inline HRESULT CompareAnswer(int order) {
  return order < 0 ? SHELL_COMPARE_BEFORE : order > 0 ? 1 : 0;
}

// Two lists whose first items are the same item: the shorter list sorts
// first, else compare_below(rest1, rest2) decides through that item's folder.
template <class CompareBelow>
HRESULT CompareRests(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2, CompareBelow compare_below) {
  const LPCITEMIDLIST rest1 = NextItem(pidl1), rest2 = NextItem(pidl2);
  if (IsEmptyList(rest1) || IsEmptyList(rest2)) {
    return CompareAnswer(Order(!IsEmptyList(rest1), !IsEmptyList(rest2)));
  }
  return compare_below(rest1, rest2);
}

}  // namespace shellns
