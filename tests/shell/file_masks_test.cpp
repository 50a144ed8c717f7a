/*
 * Checks the matching of file names against masks, singly and in lists. The single-mask cases are
 * rows of mask, name and expected answer, and one parameterized body runs them, so a new case
 * needs a new row and no new code. The groups go from plain wildcards through repeated stars to
 * UTF-8 names and stray bytes. The list form takes a string list and is tested apart, with the
 * empty list as its special case.
 */
#include "shell/file_masks.h"

#include <gtest/gtest.h>

namespace {

// The texts are C strings, so a case can't hold a zero byte.
struct MaskCase {
  const char* mask;
  const char* name;
  bool match;
};

// GoogleTest finds this overload through the type's namespace and uses it to show a failing row as
// mask and name instead of raw memory.
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << '"' << c.mask << "\" vs \"" << c.name << '"';
}

class MatchFileMaskTable : public ::testing::TestWithParam<MaskCase> {};

// The row puts the mask first, but the function takes the name first.
TEST_P(MatchFileMaskTable, Answers) {
  EXPECT_EQ(MatchFileMask(GetParam().name, GetParam().mask), GetParam().match);
}

// A mask has to cover the whole name, so "a*b" refuses "abx". A star may stand for nothing: "*.*"
// takes ".profile" but not "readme", which has no dot. A "?" needs exactly one character; in "*?"
// against "xyz" the star takes "xy" and leaves "z" to it. The empty mask matches just the empty
// name.
INSTANTIATE_TEST_SUITE_P(
    Basics, MatchFileMaskTable,
    ::testing::Values(
        MaskCase{"*", "anything", true}, MaskCase{"*", "", true}, MaskCase{"*.*", "readme", false},
        MaskCase{"*.*", ".profile", true}, MaskCase{"*.*", "a.b.c", true},
        MaskCase{"readme.txt", "README.TXT", true}, MaskCase{"readme.txt", "readme.txt.bak", false},
        MaskCase{"*.txt", "A.TXT", true}, MaskCase{"a*b", "ab", true},
        MaskCase{"a*b", "axxb", true}, MaskCase{"a*b", "abx", false},
        MaskCase{"file?.txt", "file1.txt", true}, MaskCase{"file?.txt", "file.txt", false},
        MaskCase{"file?.txt", "file12.txt", false}, MaskCase{"*.tx?", "a.txt", true},
        MaskCase{"?", "x", true}, MaskCase{"?", "", false}, MaskCase{"?", "xy", false},
        MaskCase{"?*", "x", true}, MaskCase{"?*", "", false}, MaskCase{"*?", "xyz", true},
        MaskCase{"*?", "", false}, MaskCase{"", "", true}, MaskCase{"", "a", false}));

// A literal after a star is not tied to its first occurrence.
INSTANTIATE_TEST_SUITE_P(
    LaterOccurrences, MatchFileMaskTable,
    ::testing::Values(MaskCase{"*.txt", "a.txt.txt", true}, MaskCase{"*a", "banana", true},
                      MaskCase{"*s", "process", true}, MaskCase{"*ab", "aab", true},
                      MaskCase{"*.tar.gz", "x.tar.tar.gz", true},
                      MaskCase{"*.txt", "a.txt.bak", false}, MaskCase{"*a", "bananas", false}));

// Literals must appear in the mask's order, so "*a*b*" refuses "xxbxxaxx". Neighbouring stars act
// as one, but a "?" among them still demands a character: "a*?*c" takes "abc" and refuses "ac".
// "*x*y*z" refuses "xyzxy" because the last literal must end the name.
INSTANTIATE_TEST_SUITE_P(
    SeveralStars, MatchFileMaskTable,
    ::testing::Values(MaskCase{"*a*b*", "xxaxxbxx", true}, MaskCase{"*a*b*", "xxbxxaxx", false},
                      MaskCase{"**", "", true}, MaskCase{"a**b", "ab", true},
                      MaskCase{"*.*.*", "a.b", false}, MaskCase{"*.*.*", "a.b.c", true},
                      MaskCase{"*x*y*z", "xyzxyz", true}, MaskCase{"*x*y*z", "xyzxy", false},
                      MaskCase{"*?.*?", "a.b", true}, MaskCase{"*?.*?", ".b", false},
                      MaskCase{"a*?*c", "ac", false}, MaskCase{"a*?*c", "abc", true}));

// Names are UTF-8: case folds beyond ASCII, and "?" is one character.
INSTANTIATE_TEST_SUITE_P(Utf8, MatchFileMaskTable,
                         ::testing::Values(MaskCase{"ÄRGER.*", "ärger.txt", true},
                                           MaskCase{"?.txt", "é.txt", true},
                                           MaskCase{"??.txt", "é.txt", false},
                                           MaskCase{"*?", "é", true},
                                           MaskCase{"a?b",
                                                    "a\xFF"
                                                    "b",
                                                    true},  // a byte that is not UTF-8
                                           MaskCase{"*.TXT", "résumé.txt", true}));

// A mask byte that is not part of a whole UTF-8 character matches that
// byte wherever it stands, also inside a character of the name; wildcards
// still step by characters from where they stand.
INSTANTIATE_TEST_SUITE_P(
    StrayBytes, MatchFileMaskTable,
    ::testing::Values(MaskCase{"*\xC3*\xA9", "\xC3\xA9\xC3\xA9", true},
                      MaskCase{"**\xCD******\x93**", "\xCD\x8D\xCD\x93", true},
                      MaskCase{"\xC3*\xA9", "\xC3\xA9", true},
                      MaskCase{"*\xA9", "\xC3\xA9", false},
                      MaskCase{"?\xA9", "\xC3\xA9", false},
                      MaskCase{"\xC3?", "\xC3\xA9", true},
                      MaskCase{"*\xC3", "a\xC3\xA9", false}));

// The empty list is asked before the first Add. "notes.txt" misses the first mask and matches the
// second, so a miss must not end the search.
TEST(MatchFileMaskList, FirstMatchingMaskWinsAndAnEmptyListPassesAll) {
  TStringList masks;
  EXPECT_TRUE(MatchFileMaskList("no-dot", masks));
  masks.Add("*.exe");
  masks.Add("*.TXT");
  EXPECT_TRUE(MatchFileMaskList("notes.txt", masks));
  EXPECT_TRUE(MatchFileMaskList("SETUP.EXE", masks));
  EXPECT_FALSE(MatchFileMaskList("notes.doc", masks));
  EXPECT_EQ(masks[1], "*.TXT");  // entries keep their case
}

// Unlike the empty list, a list holding "*.*" filters: "Makefile" has no dot and is refused.
TEST(MatchFileMaskList, TheInitialMaskNeedsADot) {
  TStringList masks;
  masks.Add("*.*");
  EXPECT_FALSE(MatchFileMaskList("Makefile", masks));
  EXPECT_TRUE(MatchFileMaskList("main.c", masks));
}

}  // namespace
