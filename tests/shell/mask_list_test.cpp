/*
 * Checks that mask text splits into a list of masks and that a list joins back into text which
 * parses to the same list.
 */
#include "shell/mask_list.h"

#include <gtest/gtest.h>

namespace {

// The "stale" entry shows that parsing replaces what the list held.
std::vector<std::string> Masks(const std::string& value) {
  TStringList list;
  list.Add("stale");
  ParseFileMask(value, list);
  return {list.begin(), list.end()};
}

using List = std::vector<std::string>;

TEST(FileMaskText, SplitsAtSemicolonsOnly) {
  struct Row {
    std::string value;
    List masks;
    std::string joined;
  } rows[] = {
      {"", {"*.*"}, "*.*"},
      {" \t\r\n", {"*.*"}, "*.*"},
      {"*.exe;*.txt;*.zzz", {"*.exe", "*.txt", "*.zzz"}, "*.exe;*.txt;*.zzz"},
      {"  *.EXE ; ;;\t*.Txt  ;", {"*.EXE", "*.Txt"}, "*.EXE;*.Txt"},
      {";; ; ;", {}, ""},
      {";", {}, ""},
      {"*.a,*.b *.c", {"*.a,*.b *.c"}, "*.a,*.b *.c"},
      {"a;a;A", {"a", "a", "A"}, "a;a;A"},
  };
  // Blank text falls back to "*.*", but text of semicolons and blanks alone gives an empty list.
  // Commas and inner spaces stay part of a mask, and duplicates are kept.
  for (const auto& r : rows) {
    EXPECT_EQ(Masks(r.value), r.masks) << r.value;
    TStringList list;
    ParseFileMask(r.value, list);
    EXPECT_EQ(JoinFileMask(list), r.joined) << r.value;
  }
}

TEST(FileMaskText, JoinedTextParsesBackToTheSameList) {
  TStringList list;
  ParseFileMask(" b.* ;\x01;A?c*;", list);
  TStringList again;
  ParseFileMask(JoinFileMask(list), again);
  EXPECT_EQ(again, list);
  EXPECT_EQ(JoinFileMask(TStringList()), "");
}

}  // namespace
