// The shell allocator shared by every control of the process.
#pragma once

#include "shellapi/interfaces.h"

// Every item ID list is allocated, measured and freed through it. It holds
// no reference of its own: each control takes one when it is created and
// gives it back when it is destroyed.
extern IMalloc* ShellAllocator;

// For a control's creation: fills ShellAllocator, taking one reference.
void AcquireShellAllocator();
// For a control's destruction: gives back the reference its creation took.
// ShellAllocator keeps pointing at the allocator, which outlives every
// control.
void ReleaseShellAllocator();

// ShellAllocator, or the shell's allocator itself while no control has been
// created yet (the routines then work all the same).
IMalloc& ActiveShellAllocator();
