// Windows-style paths as the control's API takes them ("C:\dir",
// "\\server\share\dir").
#pragma once

#include <string>

// True when path names an existing directory. A missing disk or an unready
// drive answers false without a system dialog.
bool DirExists(const std::string& path);
// The drive part ("C:") or, for a UNC path, "\\server\" ("\\server" when
// nothing follows the server); empty for any other path.
std::string GetPathDrive(const std::string& path);
// Adds a trailing "\" to a path of two or more characters that lacks one.
std::string AddBackslash(const std::string& path);
// The nearest existing directory at or above path, "C:\" when none is left,
// or the empty string for a path without a drive or server part.
std::string NormalizePath(const std::string& path);
