// The kernel services the control uses. Paths are Windows-style and go
// through the drive map.
#pragma once

#include "shellapi/types.h"

UINT SetErrorMode(UINT uMode);
DWORD GetFileAttributesA(LPCSTR lpFileName);
// Length copied without the terminator, or the size needed (terminator
// included) when the buffer is too small; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
