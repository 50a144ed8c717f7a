// Where host folders appear in the namespace.
#pragma once

#include <optional>
#include <string>

namespace shellns {

// The Windows path of an existing host folder, when it lies inside a drive.
std::optional<std::string> WindowsPathOfFolder(const std::string& host);
// The desktop directory's Windows path, when it exists inside a drive.
std::optional<std::string> DesktopDirectoryPath();

}  // namespace shellns
