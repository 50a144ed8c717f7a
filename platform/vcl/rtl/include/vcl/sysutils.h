// Run-time basics: the platform's exception class and its text helpers.
// Text is UTF-8 in std::string; wide text is UTF-16 in std::u16string.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "vcl/rtl_api.h"

NESTORA_RTL_API_BEGIN

// Base of every exception the platform and the control raise on purpose.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// Case mapping of UTF-8 text, one code point at a time and independent of
// the process locale: ASCII, Latin-1, Latin Extended-A, basic Greek and
// Cyrillic are folded; other characters, and bytes that are not valid UTF-8,
// are kept as they are. Mappings that would change the length (such as the
// sharp s) are left out, so a folded name keeps its byte length.
std::string AnsiLowerCase(const std::string& s);
std::string AnsiUpperCase(const std::string& s);

// Removes leading and trailing characters with codes 0 to 32.
std::string Trim(const std::string& s);

// The text after the last "\" or ":" of a path (all of it when it has none).
std::string ExtractFileName(const std::string& path);
// The extension of the file name with its dot ("" when there is none).
std::string ExtractFileExt(const std::string& path);

std::string IntToStr(std::int64_t value);

// Conversions between UTF-8 and UTF-16. A malformed sequence (a bad or
// overlong byte sequence, an encoded surrogate, an unpaired surrogate)
// becomes U+FFFD, one per bad unit, and the rest is converted.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

NESTORA_RTL_API_END
