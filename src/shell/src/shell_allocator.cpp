#include "shell/shell_allocator.h"

#include <new>

#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

IMalloc* ShellAllocator = nullptr;

void AcquireShellAllocator() {
  IMalloc* malloc = nullptr;
  if (SHGetMalloc(&malloc) != S_OK || malloc == nullptr) throw std::bad_alloc();
  ShellAllocator = malloc;
}

void ReleaseShellAllocator() {
  if (ShellAllocator != nullptr) ShellAllocator->Release();
}

IMalloc& ActiveShellAllocator() {
  if (ShellAllocator != nullptr) return *ShellAllocator;
  // The process's allocator lives as long as the process; no reference is
  // kept here.
  ComPtr<IMalloc> malloc;
  if (SHGetMalloc(malloc.Put()) != S_OK || !malloc) throw std::bad_alloc();
  return *malloc.Get();
}
