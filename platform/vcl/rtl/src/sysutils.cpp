/*
 * Trims text and formats integers.
 */
#include "vcl/sysutils.h"

std::string Trim(const std::string& s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as blank without
  // the cast.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (begin < end && blank(s[begin])) ++begin;
  while (end > begin && blank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }
