/*
 * Keeps the installed namespace provider in one atomic pointer and falls back to the real
 * namespace while it is null.
 */
#include <atomic>

#include "namespaces.h"
#include "shellapi/image_list.h"

namespace {
std::atomic<INamespaceProvider*> installed{nullptr};
}

void SHSetNamespaceProvider(INamespaceProvider* provider) { installed = provider; }

int INamespaceProvider::GetIconIndex(LPCITEMIDLIST pidl, bool open) {
  return ImageList_IndexOfIcon(SystemImageList(), GetIconName(pidl, open));
}

namespace shellns {

INamespaceProvider& ActiveNamespace() {
  // Read once, so the null test and the dereference use the same pointer.
  INamespaceProvider* p = installed;
  return p != nullptr ? *p : RealNamespace();
}

}  // namespace shellns
