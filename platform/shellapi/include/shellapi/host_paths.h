// The drive map between the control's Windows paths and the host's own, for
// programs that speak host paths: with the default map "C:\home\me" is
// "/home/me". Both answer the empty string for a path outside every drive
// (and for UNC paths, which name nothing here).
#pragma once

#include <string>

#include "shellapi/shellapi_api.h"

NESTORA_SHELLAPI_API_BEGIN

// "C:\home\me" (either slash) to "/home/me"; "." and ".." resolved.
std::string WindowsPathToHost(const std::string& path);
// An absolute host path to its Windows path through the drive with the
// longest matching root.
std::string HostPathToWindows(const std::string& path);

NESTORA_SHELLAPI_API_END
