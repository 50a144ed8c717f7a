/*
 * Asks the shell for an item's path or display name and reduces the possible answers to plain
 * text. A wide name is converted and its block freed, while 8-bit text is only viewed where it
 * lies, its length bounded by the memory that holds it.
 */
#include "shell/shell_names.h"

#include <cstring>

#include "shell/item_id_list.h"
#include "shell/shell_allocator.h"
#include "shellapi/shell.h"
#include "vcl/scope_exit.h"
#include "vcl/sysutils.h"

std::string GetPathFromPidl(LPCITEMIDLIST absolute) {
  if (absolute == nullptr) return {};
  char buffer[MAX_PATH + 1] = {};
  if (!SHGetPathFromIDListA(absolute, buffer)) return {};
  return std::string(buffer, strnlen(buffer, MAX_PATH));
}

namespace {

// The wide text is the caller's to free, whatever happens to it.
std::string TakeWideName(LPWSTR text) {
  if (text == nullptr) return {};
  // Set up before the conversion, so the block is freed even when that throws.
  const ScopeExit release([text] { ActiveShellAllocator().Free(text); });
  return Utf16ToUtf8(std::u16string(text));
}

// Text inside the item list, never read past the list's own bytes.
std::string_view NameInItem(LPCITEMIDLIST item, UINT offset) {
  const UINT size = GetPidlLen(item);
  // A nil item has size 0, so it fails here too. With size 34 and offset 30, at most four bytes
  // are read.
  if (item == nullptr || offset >= size) return {};
  const char* text = reinterpret_cast<const char*>(item) + offset;
  return {text, strnlen(text, size - offset)};
}

}  // namespace

TShellItemName::TShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  if (folder == nullptr) return;
  for (;;) {
    FAnswer = STRRET{};
    FAnswer.uType = STRRET_CSTR;
    if (FAILED(folder->GetDisplayNameOf(item, flags, &FAnswer))) return;
    switch (FAnswer.uType) {
      case STRRET_WSTR:
        FConverted = TakeWideName(FAnswer.pOleStr);
        FView = FConverted;
        return;
      case STRRET_OFFSET:
        FView = NameInItem(item, FAnswer.uOffset);
        return;
      case STRRET_CSTR:
        // The text may fill the whole array without a terminator.
        FView = {FAnswer.cStr, strnlen(FAnswer.cStr, sizeof FAnswer.cStr)};
        return;
      default:
        if (flags != 0) return;
        flags = SHGDN_FORPARSING;  // not 0: the retry happens once
    }
  }
}

std::string GetShellItemName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  // The string is built before the temporary holder, and the text it may own, goes away.
  return std::string(TShellItemName(folder, item, flags).View());
}
