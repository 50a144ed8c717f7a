/*
 * Copies a text byte by byte, replacing backslashes and control characters with printable escapes.
 */
#include "escaped_text.h"

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Tested as unsigned, so UTF-8 bytes from 0x80 up do not count as below 0x20 and pass
        // unchanged; 0x1B becomes \x1B.
        if (byte < 0x20 || byte == 0x7F) {
          static constexpr char kDigits[] = "0123456789ABCDEF";
          out += "\\x";
          out += kDigits[byte >> 4];
          out += kDigits[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}
