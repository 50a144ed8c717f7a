// The kernel services the control uses. Paths are Windows-style and go
// through the drive map; a path without a drive is taken from the current
// directory. UNC paths name nothing here.
// They stay in the shell layer because the drive map is a desktop adapter.
#pragma once

#include "shellapi/shellapi_api.h"
#include "shellapi/types.h"

NESTORA_SHELLAPI_API_BEGIN

UINT SetErrorMode(UINT uMode);
// DIRECTORY, READONLY (the user may not write), HIDDEN (a dot name),
// REPARSE_POINT (a symbolic link), else NORMAL; INVALID_FILE_ATTRIBUTES for
// a path that names nothing or lies outside every drive.
DWORD GetFileAttributesA(LPCSTR lpFileName);
// The process's own directory as a Windows path: the length copied without
// the terminator, or the size needed (terminator included) when the buffer
// is too small; 0 when it lies outside every drive.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);

NESTORA_SHELLAPI_API_END
