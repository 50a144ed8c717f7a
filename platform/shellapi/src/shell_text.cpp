/*
 * Converts names between UTF-8 and UTF-16 and carries them through STRRETs. SetStrRet widens a
 * name into a block of the shell allocator, and TakeStrRet narrows it again and frees that block
 * through the same allocator, so the two form one hand-over of ownership. Both conversions put
 * U+FFFD in place of malformed input instead of failing, so callers have no conversion error to
 * check.
 */
#include "shell_text.h"

#include <cstring>

#include "item_lists.h"
#include "shellapi/shell.h"

namespace shellns {
namespace {

IMalloc* Allocator() {
  IMalloc* m = nullptr;
  SHGetMalloc(&m);  // counting is for form only: the allocator lives forever
  return m;
}

// One code point from UTF-8 at text[*i], advancing *i; U+FFFD for a bad one.
char32_t DecodeOne(std::string_view text, std::size_t* i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(*i);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || *i + len > text.size()) {
    ++*i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: for three bytes 0x7F >> 3 is 0x0F, so 0xE2
  // contributes 0x2.
  char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const unsigned char b = byte(*i + k);
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: E2 41
    // 42 gives U+FFFD, "A", "B".
    if ((b & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // The least code point each length may carry, indexed by len. C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += len;
  return c;
}

}  // namespace

std::u16string WideFromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = DecodeOne(text, &i);
    // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf8FromWide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high surrogate directly followed by a low one makes a pair; a lone one of either kind
    // becomes U+FFFD below.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

HRESULT SetStrRet(STRRET* out, std::string_view utf8) {
  if (out == nullptr) return E_POINTER;
  const std::u16string wide = WideFromUtf8(utf8);
  const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
  auto* p = static_cast<char16_t*>(Allocator()->Alloc(bytes));
  if (p == nullptr) return E_OUTOFMEMORY;
  // The byte count includes the terminator, so an empty name still gets a two-byte block.
  std::memcpy(p, wide.c_str(), bytes);
  out->uType = STRRET_WSTR;
  out->pOleStr = p;
  return S_OK;
}

std::string TakeStrRet(STRRET* name, LPCITEMIDLIST pidl) {
  switch (name->uType) {
    case STRRET_WSTR: {
      std::string text = name->pOleStr ? Utf8FromWide(name->pOleStr) : std::string();
      Allocator()->Free(name->pOleStr);
      // Cleared so that a second take reads an empty name and does not free the block again.
      name->pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      // Never read past the list the text is said to lie in.
      const std::size_t size = pidl == nullptr ? 0 : ListBytes(pidl) + 2;
      // A null list has size 0, so every offset into it gives an empty name.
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
