// Kept apart: GLib's TRUE and FALSE would clash with the shell's types.
#include "items/natural_compare.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// The walk of NaturalCompare from the first byte, without skipping the
// common prefix: the order the faster form must keep.
namespace reference {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

gunichar NextFolded(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
  }
  const gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(s.size() - i));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
    ++i;
    return 0x110000u + b;
  }
  i = static_cast<std::size_t>(g_utf8_next_char(s.data() + i) - s.data());
  return g_unichar_tolower(c);
}

int CompareNumbers(std::string_view a, std::size_t& ia, std::string_view b, std::size_t& ib) {
  while (ia < a.size() && a[ia] == '0' && ia + 1 < a.size() && IsDigit(a[ia + 1])) ++ia;
  while (ib < b.size() && b[ib] == '0' && ib + 1 < b.size() && IsDigit(b[ib + 1])) ++ib;
  std::size_t ea = ia, eb = ib;
  while (ea < a.size() && IsDigit(a[ea])) ++ea;
  while (eb < b.size() && IsDigit(b[eb])) ++eb;
  int result = 0;
  if (ea - ia != eb - ib) {
    result = ea - ia < eb - ib ? -1 : 1;
  } else {
    result = a.substr(ia, ea - ia).compare(b.substr(ib, eb - ib));
  }
  ia = ea;
  ib = eb;
  return result;
}

int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t ia = 0, ib = 0;
  while (ia < a.size() && ib < b.size()) {
    if (IsDigit(a[ia]) && IsDigit(b[ib])) {
      if (int r = CompareNumbers(a, ia, b, ib); r != 0) return r;
      continue;
    }
    const gunichar ca = NextFolded(a, ia);
    const gunichar cb = NextFolded(b, ib);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (ia < a.size()) return 1;
  if (ib < b.size()) return -1;
  const int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace reference

// Names built from pieces that stress the prefix skip: digits with leading
// zeros, case, multi-byte and broken sequences, all sharing stems.
TEST(NaturalCompare, KeepsTheOrderOfTheWalkFromTheFirstByte) {
  const char* const pieces[] = {"a",        "A",    "b",  "0",  "00",       "1",    "9",
                                "10",       ".",    " ",  "-",  "\xC3\xA9", "\xC3", "\xA9",
                                "\xC3\x89", "\xFF", "zz", "x0", "é1"};
  std::mt19937 random(5);
  const auto make = [&] {
    std::string name;
    for (int n = static_cast<int>(random() % 7); n > 0; --n) name += pieces[random() % 19];
    return name;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string a = make();
    std::string b = random() % 2 ? a + make() : make();
    if (random() % 3 == 0) a += make();
    ASSERT_EQ(Sign(shellns::NaturalCompare(a, b)), Sign(reference::NaturalCompare(a, b)))
        << '"' << a << "\" vs \"" << b << '"';
  }
}

// Keys either agree with NaturalCompare or leave the pair to it; names of
// one folder that differ in a letter or a number early on are settled.
TEST(NaturalCompare, KeysAgreeOrLeaveThePairOpen) {
  const char* const pieces[] = {
      "a", "A",        "b",    "_", "0", "00",           "1", "9", "10", "123456", ".",
      " ", "\xC3\xA9", "\xFF", "K", "k", "\xE2\x84\xAA", ":", "~"};
  std::mt19937 random(9);
  const auto make = [&] {
    std::string name;
    for (int n = static_cast<int>(random() % 9); n > 0; --n)
      name += pieces[random() % std::size(pieces)];
    return name;
  };
  int settled = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string a = make();
    std::string b = random() % 2 ? a + make() : make();
    const int byKeys =
        shellns::CompareNaturalKeys(shellns::MakeNaturalKey(a), shellns::MakeNaturalKey(b));
    if (byKeys == 0) continue;
    ++settled;
    ASSERT_EQ(byKeys, Sign(shellns::NaturalCompare(a, b))) << '"' << a << "\" vs \"" << b << '"';
  }
  EXPECT_GT(settled, 100000);
  const struct {
    const char* a;
    const char* b;
  } settles[] = {{"file-000123.png", "file-000124.png"},
                 {"file 9-1.txt", "File 10-1.txt"},
                 {"Notes", "notes2"},
                 {"x", "x-1"}};
  for (const auto& c : settles) {
    EXPECT_EQ(
        shellns::CompareNaturalKeys(shellns::MakeNaturalKey(c.a), shellns::MakeNaturalKey(c.b)),
        Sign(shellns::NaturalCompare(c.a, c.b)))
        << c.a << " vs " << c.b;
  }
}

// The mark where a key stops short is found wherever it lies, and keys share
// their starts byte by byte.
TEST(NaturalCompare, KeysSayWhereTheyStopShort) {
  const struct {
    std::string name;
    int open_at;
  } cases[] = {{"", 16},
               {"abc", 16},
               {"\xC3\xA9", 0},
               {"ab\xC3\xA9", 2},
               {"abcdefgh\xFF", 8},
               {"abcdefghijklmno\xFF", 15},
               {"abcdefghijklmnop\xFF", 16},  // past the key
               {std::string(255, '7'), 0},
               {"x" + std::string(254, '7'), 16},  // a run of 254 fits its length byte
               {"x" + std::string(254, '7') + "\xFF", 16},
               {"a1\xC3\xA9", 4}};  // a, the run mark, its length, 1
  for (const auto& c : cases) {
    EXPECT_EQ(shellns::NaturalKeyOpenAt(shellns::MakeNaturalKey(c.name)), c.open_at)
        << c.name.size() << " " << c.name.substr(0, 20);
  }
  const shellns::NaturalKey a = shellns::MakeNaturalKey("abcdefghijk");
  const shellns::NaturalKey b = shellns::MakeNaturalKey("abcdefghijz");
  for (int n = 0; n <= 16; ++n) EXPECT_EQ(shellns::NaturalKeysShareStart(a, b, n), n <= 10) << n;
}

}  // namespace
