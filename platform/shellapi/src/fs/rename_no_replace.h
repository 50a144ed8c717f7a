// Renaming that never replaces an entry already at the new path.
#pragma once

namespace shellns {

// 0 or the errno. File systems without renameat2's flags get a hard link
// and an unlink, which refuse to replace as well; folders there cannot be
// moved.
int RenameNoReplace(const char* from, const char* to);

}  // namespace shellns
