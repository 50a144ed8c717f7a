#include <atomic>

#include "namespaces.h"

namespace {
std::atomic<INamespaceProvider*> installed{nullptr};
}

void SHSetNamespaceProvider(INamespaceProvider* provider) { installed = provider; }

namespace shellns {

INamespaceProvider& ActiveNamespace() {
  INamespaceProvider* p = installed;
  return p != nullptr ? *p : RealNamespace();
}

}  // namespace shellns
