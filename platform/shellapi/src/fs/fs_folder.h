// File-system folders of the namespace: the entries of one host directory,
// each item holding its kind and its raw name bytes (see item_kinds.h).
#pragma once

#include <string>

#include "items/folder_base.h"
#include "items/icon_names.h"
#include "winapi/com_ptr.h"

namespace shellns {

// A file-system folder at host_path ("/home/me"); windows_path is its path as the shell spells it
// ("C:\\home\\me", "C:\\" for a drive's top), used for SHGDN_FORPARSING names.
ComPtr<NamespaceFolder> CreateFsFolder(std::string host_path, std::string windows_path);

// The icon of a list below a file-system folder, from the items' bytes
// alone, so no folder object is made for the question.
KeptIcon FsListIcon(LPCITEMIDLIST items, bool open);

}  // namespace shellns
