// Sorting children that stand in order but for a few strays: the order a
// full stable sort gives, found by comparing only the strays.
#include <algorithm>
#include <cctype>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tree_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Four values share each key, so the strays meet equal children on both
// sides and only their places tell where they go.
int Key(const std::string& text) { return std::stoi(text) / 4; }

// The children's values, in order but at the strays' positions.
struct Shape {
  std::vector<int> values;
  std::vector<int> strays;  // positions
};

// The values 0..n-1 in order with those picked taken out and put back, one
// after the other, at the places given (past the end: last); they are the
// strays.
Shape Moved(int n, const std::vector<int>& picked, const std::vector<int>& places) {
  Shape shape;
  for (int v = 0; v < n; ++v) {
    if (std::find(picked.begin(), picked.end(), v) == picked.end()) shape.values.push_back(v);
  }
  for (std::size_t i = 0; i < picked.size(); ++i) {
    const int at = std::min(places[i], static_cast<int>(shape.values.size()));
    shape.values.insert(shape.values.begin() + at, picked[i]);
    for (int& s : shape.strays) {
      if (s >= at) ++s;
    }
    shape.strays.push_back(at);
  }
  return shape;
}

struct StrayCase {
  const char* name;
  Shape (*shape)(std::mt19937& random);
  friend void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }
};

const StrayCase kStrayCases[] = {
    {"one ahead of its equals", [](std::mt19937&) { return Moved(40, {21}, {0}); }},
    {"one behind its equals", [](std::mt19937&) { return Moved(40, {21}, {39}); }},
    {"one among its equals", [](std::mt19937&) { return Moved(40, {21}, {22}); }},
    {"one already in place", [](std::mt19937&) { return Moved(40, {21}, {21}); }},
    {"a refresh's new ones after the old",
     [](std::mt19937& random) {
       std::vector<int> picked, places;
       for (int v = 0; v < 300; v += 7) picked.push_back(v);
       std::shuffle(picked.begin(), picked.end(), random);
       places.assign(picked.size(), 300);
       return Moved(300, picked, places);
     }},
    {"a listing's first item and new ones",
     [](std::mt19937&) { return Moved(200, {150, 3, 4, 199, 0}, {0, 200, 200, 200, 200}); }},
    {"scattered",
     [](std::mt19937& random) {
       std::vector<int> picked(300), places;
       std::iota(picked.begin(), picked.end(), 0);
       std::shuffle(picked.begin(), picked.end(), random);
       picked.resize(40);
       for (std::size_t i = 0; i < picked.size(); ++i) places.push_back(static_cast<int>(random() % 300));
       return Moved(300, picked, places);
     }},
    {"every child",
     [](std::mt19937& random) {
       Shape shape;
       shape.values.resize(120);
       std::iota(shape.values.begin(), shape.values.end(), 0);
       std::shuffle(shape.values.begin(), shape.values.end(), random);
       shape.strays.resize(120);
       std::iota(shape.strays.begin(), shape.strays.end(), 0);
       return shape;
     }},
};

class SortStrays : public TreeTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(SortStrays, GivesTheStableSortsOrderComparingOnlyStrays) {
  std::mt19937 random(27);
  const Shape shape = GetParam().shape(random);
  TTreeNode* root = Nodes().Add(nullptr, "root");
  TTreeNode* other = Nodes().Add(nullptr, "other");
  TTreeNode* foreign = Nodes().AddChild(other, "0");
  Strings expected;
  for (int v : shape.values) {
    Nodes().AddChild(root, std::to_string(v));
    expected.push_back(std::to_string(v));
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return Key(a) < Key(b); });
  std::vector<TTreeNode*> strays;
  std::set<TTreeNode*> isStray;
  for (int at : shape.strays) {
    strays.push_back(root->Item(at));
    isStray.insert(root->Item(at));
  }
  // Repeats, a node of another parent and none are passed over.
  strays.push_back(strays.front());
  strays.push_back(foreign);
  strays.push_back(nullptr);
  const bool changes = Children(root) != expected;
  int unstrayed = 0;
  root->CustomSortStrays(
      [&](TTreeNode* a, TTreeNode* b, std::intptr_t data) {
        EXPECT_EQ(data, 7);
        if (!isStray.count(a) && !isStray.count(b)) ++unstrayed;
        return Key(a->Text()) - Key(b->Text());
      },
      7, strays);
  EXPECT_EQ(Children(root), expected);
  EXPECT_EQ(unstrayed, 0) << "children in order compared with each other";
  EXPECT_EQ(checker->Reorders(), changes ? 1 : 0);
  for (int i = 0; i < root->Count(); ++i) EXPECT_EQ(root->Item(i)->Index(), i);
  EXPECT_EQ(Children(other), Strings{"0"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortStrays, ::testing::ValuesIn(kStrayCases),
                         [](const auto& param) {
                           std::string name = param.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(TreeTest, SortStraysKeepsEveryChildWhateverTheComparisonAnswers) {
  TTreeNode* root = Nodes().Add(nullptr, "root");
  std::vector<TTreeNode*> strays;
  for (int i = 0; i < 60; ++i) {
    TTreeNode* child = Nodes().AddChild(root, std::to_string(i));
    if (i % 5 == 0) strays.push_back(child);
  }
  // "Before" both ways, as a folder whose comparison fails answers.
  root->CustomSortStrays([](TTreeNode*, TTreeNode*, std::intptr_t) { return -1; }, 0, strays);
  std::vector<bool> present(60);
  for (int i = 0; i < root->Count(); ++i) present[static_cast<std::size_t>(std::stoi(root->Item(i)->Text()))] = true;
  EXPECT_EQ(root->Count(), 60);
  EXPECT_EQ(std::count(present.begin(), present.end(), true), 60);
}

}  // namespace
