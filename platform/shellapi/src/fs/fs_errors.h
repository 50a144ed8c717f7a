// The Win32 error a failed POSIX call stands for; 0 when none fits.
#pragma once

#include <cerrno>

#include "shellapi/types.h"

namespace shellns {

// Turns errno values into Win32 error codes and, through those, into HRESULTs. A 0 comes back both
// for no error and for an errno without a match, so 0 alone does not mean success.
inline DWORD Win32ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EINVAL:
      return ERROR_INVALID_NAME;
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return ERROR_NOT_READY;
    default:
      return 0;  // none that fits
  }
}

// ENOMEM has no case in Win32ErrorFromErrno and would end as E_FAIL, so it is caught first. The
// result is a failure even for err 0, which gives E_FAIL.
inline HRESULT HResultFromErrno(int err) {
  if (err == ENOMEM) return E_OUTOFMEMORY;
  const DWORD win32 = Win32ErrorFromErrno(err);
  return win32 != 0 ? HRESULT_FROM_WIN32(win32) : E_FAIL;
}

}  // namespace shellns
