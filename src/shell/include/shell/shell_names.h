// Display names and file-system paths of namespace items.
#pragma once

#include <string>
#include <string_view>

#include "shellapi/interfaces.h"

// The item's file-system path; empty for an item outside the file system.
std::string GetPathFromPidl(LPCITEMIDLIST absolute);

// The item's display name (UTF-8). A failed request gives the empty name. A
// STRRET of an unknown kind gives the empty name too, except for flags 0,
// where the name is asked again with SHGDN_FORPARSING.
std::string GetShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags);

// The same name, read where the shell put it when that is 8-bit text (in the
// answer or in the item), so that a caller that copies it anyway makes no
// copy of its own. The text lasts as long as this holder and the item.
class TShellItemName {
 public:
  TShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags);
  TShellItemName(const TShellItemName&) = delete;
  TShellItemName& operator=(const TShellItemName&) = delete;

  std::string_view View() const { return FView; }

 private:
  STRRET FAnswer;  // cleared before each request
  std::string FConverted;  // a wide name as UTF-8
  std::string_view FView;
};
