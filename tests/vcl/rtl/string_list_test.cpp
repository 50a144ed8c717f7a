/*
 * Exercises a list of strings through edits, searches, bad indexes and conversion from text. Each
 * test fills its own list, so they share no state and may run in any order.
 */
#include "vcl/string_list.h"

#include <gtest/gtest.h>

#include "vcl/sysutils.h"

namespace {

TEST(TStringList, EditsKeepOrderAndIndexes) {
  TStringList list;
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("d"), 1);
  list.Insert(0, "a");
  list.Insert(2, "c");
  // Inserting at Count appends: b, d becomes a, b, d, then a, b, c, d, and index 4 adds e.
  list.Insert(list.Count(), "e");
  EXPECT_EQ(list.Text(), "a\nb\nc\nd\ne");
  list.Delete(1);
  list[0].assign(1, 'A');  // assigning "A" trips a false -Wrestrict in GCC 12
  EXPECT_EQ(list.Strings(0), "A");
  EXPECT_EQ(list.Count(), 4);
  std::string joined;
  for (const auto& s : list) joined += s;
  EXPECT_EQ(joined, "Acde");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Text(), "");
}

TEST(TStringList, IndexOfIsExactAndFindsTheFirst) {
  TStringList list;
  list.Add("*.txt");
  list.Add("*.TXT");
  list.Add("*.txt");
  EXPECT_EQ(list.IndexOf("*.txt"), 0);
  EXPECT_EQ(list.IndexOf("*.TXT"), 1);
  EXPECT_EQ(list.IndexOf("*.doc"), -1);
}

TEST(TStringList, BadIndexesRaiseInsteadOfTouchingMemory) {
  TStringList list;
  list.Add("x");
  EXPECT_THROW(list[1], Exception);
  EXPECT_THROW(list.Strings(-1), Exception);
  EXPECT_THROW(list.Delete(1), Exception);
  // With one string, index 1 is still valid for Insert, so 2 is the first that must throw.
  EXPECT_THROW(list.Insert(2, "y"), Exception);
  EXPECT_EQ(list.Count(), 1);
}

TEST(TStringList, SetTextSplitsLines) {
  TStringList list;
  list.Add("old");
  // A carriage return and newline count as one break, the empty line is kept, and the final
  // newline starts no fifth string.
  list.SetText("one\r\ntwo\n\nfour\n");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], "one");
  EXPECT_EQ(list[1], "two");
  EXPECT_EQ(list[2], "");
  EXPECT_EQ(list[3], "four");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
