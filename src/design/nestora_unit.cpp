// Unit Nestora's start and end inside the package. The package may be
// initialised more than once; only the last finalisation clears the unit's
// globals.
#include "package.h"
#include "shell/shell_allocator.h"

namespace {

int InitCount = 0;

}  // namespace

void NestoraInitialization() { ++InitCount; }

void NestoraFinalization() {
  if (InitCount == 0 || --InitCount != 0) return;
  // The unit's variable holds no reference of its own: each control gave
  // back the one it took.
  ShellAllocator = nullptr;
}
