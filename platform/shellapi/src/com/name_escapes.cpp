/*
 * Turns raw entry names into text and back. EscapeName copies a name whole when IsPlainName
 * accepts it and otherwise rewrites it one sequence at a time, while UnescapeName decodes in a
 * single pass. Both directions rest on IsEscapeAt, so whatever would be decoded later is also what
 * forces a name to be escaped now.
 */
#include "com/name_escapes.h"

#include "com/utf_conversions.h"

namespace shellns {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendEscape(std::string& out, unsigned char b) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

bool IsEscapeAt(std::string_view text, std::size_t i) {
  return text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
         HexValue(text[i + 2]) >= 0;
}

bool HoldsEscape(std::string_view text) {
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
    if (IsEscapeAt(text, i)) return true;
  }
  return false;
}

bool CouldBeEntryName(std::string_view bytes) {
  // The explicit length 2 keeps the NUL in the searched set; a plain literal would end before it.
  return !bytes.empty() && bytes != "." && bytes != ".." &&
         bytes.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

bool IsPlainName(std::string_view name, bool for_parsing) {
  return IsValidUtf8(name) && (!for_parsing || name.find('\\') == std::string_view::npos) &&
         !HoldsEscape(name);
}

std::string EscapeName(std::string_view name, bool for_parsing) {
  if (IsPlainName(name, for_parsing)) return std::string(name);
  std::string out;
  out.reserve(name.size() + 8);
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = Utf8SequenceLength(name, i);
    const char c = name[i];
    // Once a name needs escaping, every "%" in it is escaped, even one without hex digits after
    // it: "5%" followed by byte FF gives "5%25%FF". An invalid byte is stepped over alone, so a
    // valid sequence right after it is kept.
    if (n == 0 || c == '%' || (for_parsing && c == '\\')) {
      AppendEscape(out, static_cast<unsigned char>(c));
      ++i;
    } else {
      out.append(name, i, n);
      i += n;
    }
  }
  return out;
}

std::optional<std::string> UnescapeName(std::string_view text) {
  std::string out;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsEscapeAt(text, i)) {
      // Decoded bytes are not scanned again: "%2541" gives "%41", not "A".
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      any = true;
    } else {
      out += text[i];
    }
  }
  if (!any || !CouldBeEntryName(out)) return std::nullopt;
  return out;
}

}  // namespace shellns
