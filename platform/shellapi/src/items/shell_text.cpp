/*
 * Converts names between UTF-8 and STRRET. SetStrRet answers with wide text in a shell allocator
 * block, which its reader must free; TakeStrRet does so as it reads, and also takes text at an
 * offset in the item list or inside the STRRET itself.
 */
#include "items/shell_text.h"

#include <cstring>

#include "com/shell_allocator.h"
#include "com/utf_conversions.h"
#include "items/item_lists.h"

namespace shellns {

HRESULT SetStrRet(STRRET* out, std::string_view utf8) {
  if (out == nullptr) return E_POINTER;
  const std::u16string wide = WideFromUtf8(utf8);
  // Room for the terminating zero too: "abc" takes 8 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
  auto* p = static_cast<char16_t*>(ShellAllocator()->Alloc(bytes));
  if (p == nullptr) return E_OUTOFMEMORY;
  std::memcpy(p, wide.c_str(), bytes);
  out->uType = STRRET_WSTR;
  out->pOleStr = p;
  return S_OK;
}

std::string TakeStrRet(STRRET* name, LPCITEMIDLIST pidl) {
  switch (name->uType) {
    case STRRET_WSTR: {
      std::string text = name->pOleStr ? Utf8FromWide(name->pOleStr) : std::string();
      ShellAllocator()->Free(name->pOleStr);
      name->pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      // Never read past the list the text is said to lie in.
      const std::size_t size = pidl == nullptr ? 0 : ListBytes(pidl) + 2;
      // Without a list, size is 0, which refuses every offset.
      if (name->uOffset >= size) return {};
      const char* p = reinterpret_cast<const char*>(pidl) + name->uOffset;
      return std::string(p, strnlen(p, size - name->uOffset));
    }
    case STRRET_CSTR:
      return std::string(name->cStr, strnlen(name->cStr, sizeof name->cStr));
    default:
      return {};
  }
}

}  // namespace shellns
