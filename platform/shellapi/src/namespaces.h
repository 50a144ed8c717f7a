// Which namespace answers the shell's entry points.
#pragma once

#include "shellapi/namespace_provider.h"

namespace shellns {

// The namespace over this machine.
INamespaceProvider& RealNamespace();
// The provider a test installed, else the real namespace.
INamespaceProvider& ActiveNamespace();

}  // namespace shellns
