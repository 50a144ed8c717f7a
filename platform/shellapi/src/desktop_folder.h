// The desktop (the empty list): its virtual items, then the entries of the
// XDG desktop directory.
#pragma once

#include "folder_base.h"
#include "shellapi/com_ptr.h"

namespace shellns {

ComPtr<NamespaceFolder> CreateDesktopFolder();

// What the desktop's IconName answers for an absolute list, without making
// the folders on the way to an item below Computer.
const char* DesktopListIconName(LPCITEMIDLIST pidl, bool open);

}  // namespace shellns
