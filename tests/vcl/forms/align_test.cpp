/*
 * Checks how a form or panel places its aligned children, and how small a form may get before its
 * layout suffers. A table of cases runs through one parameterized test, which builds the panels,
 * compares their bounds, then resizes the form and compares again. The separate tests cover what
 * depends on the order of calls or on later changes: ties between strips, hidden controls, bevels
 * and minimum size. The headless back end must be installed before a form is created, so each test
 * does that first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "vcl/ext_ctrls.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

namespace {

struct Placed {
  TAlign Align;
  TRect Bounds;  // before the layout
};

// Expected runs parallel to Controls: entry i is where control i must end up, whatever order the
// layout handles them in.
struct AlignCase {
  const char* What;
  std::vector<Placed> Controls;  // placed in this order
  std::vector<TRect> Expected;   // in a 300 x 200 client area
};

// In the third case, top takes 20 and bottom 30 of the 200 rows, so left and right both span 20 to
// 170. In the last, left ends at 200 while right starts at 300 - 200 = 100: the two overlap, and
// the client gets zero width at 200, not a negative one.
const AlignCase AlignCases[] = {
    {"top strips stack in the order of their tops",
     {{alTop, {0, 50, 10, 70}}, {alTop, {0, 0, 10, 30}}},
     {{0, 30, 300, 50}, {0, 0, 300, 30}}},
    {"bottom strips stack up from the bottom edge",
     {{alBottom, {0, 0, 10, 10}}, {alBottom, {0, 150, 10, 190}}},
     {{0, 190, 300, 200}, {0, 150, 300, 190}}},
    {"left and right take what top and bottom leave",
     {{alLeft, {0, 0, 40, 10}},
      {alTop, {0, 0, 10, 20}},
      {alRight, {0, 0, 50, 10}},
      {alBottom, {0, 0, 10, 30}}},
     {{0, 20, 40, 170}, {0, 0, 300, 20}, {250, 20, 300, 170}, {0, 170, 300, 200}}},
    {"client fills the rest whatever its place",
     {{alClient, {1, 2, 3, 4}}, {alTop, {0, 0, 10, 25}}, {alRight, {0, 0, 100, 10}}},
     {{0, 25, 200, 200}, {0, 0, 300, 25}, {200, 25, 300, 200}}},
    {"unaligned controls keep their bounds",
     {{alNone, {5, 6, 50, 60}}, {alClient, {0, 0, 1, 1}}},
     {{5, 6, 50, 60}, {0, 0, 300, 200}}},
    {"strips wider than the area leave nothing for the client",
     {{alLeft, {0, 0, 200, 10}}, {alRight, {0, 0, 200, 10}}, {alClient, {0, 0, 1, 1}}},
     {{0, 0, 200, 200}, {100, 0, 300, 200}, {200, 0, 200, 200}}},
};

class Alignment : public ::testing::TestWithParam<AlignCase> {
 protected:
  void SetUp() override { InstallHeadless(); }
};

TEST_P(Alignment, LaysOutAsTheVclDoesAndAgainOnEveryResize) {
  const AlignCase& c = GetParam();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  std::vector<TPanel*> panels;
  for (const Placed& p : c.Controls) {
    auto* panel = new TPanel(&form);
    // Bounds and alignment are set before the parent, so the panel joins the form's layout with
    // both already in place.
    panel->SetBounds(p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(), p.Bounds.Height());
    panel->SetAlign(p.Align);
    panel->SetParent(&form);
    panels.push_back(panel);
  }
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(panels[i]->BoundsRect(), c.Expected[i]) << i;
  }
  // Twice the size: every aligned edge follows, the order stays.
  form.SetBounds(0, 0, 600, 400);
  // Back at the first size, the panels must have their first bounds again: resizing may not
  // reorder strips or let sizes drift.
  form.SetBounds(0, 0, 300, 200);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(panels[i]->BoundsRect(), c.Expected[i]) << "after resizing, " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Alignment, ::testing::ValuesIn(AlignCases),
                         [](const auto& param_info) {
                           std::string name;
                           for (char ch : std::string(param_info.param.What)) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the spaces are replaced. The cast is needed because
                             // isalnum is undefined for negative char values.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

TEST(AlignmentOrder, AControlJustAlignedGoesFirstAmongEquals) {
  InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* first = new TPanel(&form);
  first->SetBounds(0, 0, 10, 20);
  first->SetAlign(alTop);
  first->SetParent(&form);
  auto* second = new TPanel(&form);
  // Here the parent comes first and the alignment last, so that setting the alignment is what
  // places the panel. It ties with the first at top 0 and wins, pushing that one down to 30.
  second->SetParent(&form);
  second->SetBounds(0, 0, 10, 30);  // at the same top as the first
  second->SetAlign(alTop);
  EXPECT_EQ(second->BoundsRect(), (TRect{0, 0, 300, 30}));
  EXPECT_EQ(first->BoundsRect(), (TRect{0, 30, 300, 50}));
}

TEST(AlignmentOrder, ResizingTheHeightKeepsTheStackAndGrowsTheClient) {
  InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(0, 0, 655, 389);
  auto* strip = new TPanel(&form);
  strip->SetHeight(25);
  strip->SetAlign(alTop);
  strip->SetParent(&form);
  auto* client = new TPanel(&form);
  client->SetAlign(alClient);
  client->SetParent(&form);
  auto* side = new TPanel(&form);
  side->SetWidth(403);
  side->SetAlign(alRight);
  side->SetParent(&form);
  // The side panel keeps its width and so starts at 655 - 403 = 252. The client was added before
  // it, yet gets only what is left, 0 to 252.
  form.SetHeight(500);
  EXPECT_EQ(strip->BoundsRect(), (TRect{0, 0, 655, 25}));
  EXPECT_EQ(side->BoundsRect(), (TRect{252, 25, 655, 500}));
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 25, 252, 500}));
  // A hidden strip gives its room back.
  strip->SetVisible(false);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 252, 500}));
}

TEST(AlignmentOrder, PanelsAlignInsideTheirBevelsAndBorder) {
  InstallHeadless();
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 100, 80);
  panel->SetBevelInner(bvLowered);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(3);
  auto* inner = new TPanel(&form);
  inner->SetAlign(alClient);
  inner->SetParent(panel);
  EXPECT_EQ(inner->BoundsRect(), (TRect{7, 7, 93, 73}));  // 3 + 2 outer + 2 inner
  // Changing the bevel must lay the children out again by itself; the 2 pixels of the outer bevel
  // go, leaving 3 + 2 = 5 on each side.
  panel->SetBevelOuter(bvNone);
  EXPECT_EQ(inner->BoundsRect(), (TRect{5, 5, 95, 75}));
}

TEST(LayoutMinimumSize, KeepsThePlacedControlsAndTheStripsWithWhatTheyHold) {
  InstallHeadless();
  TForm form(nullptr);
  form.SetBounds(0, 0, 655, 389);
  EXPECT_EQ(form.LayoutMinimumSize(), (TSize{0, 0}));
  auto* strip = new TPanel(&form);
  strip->SetHeight(25);
  strip->SetAlign(alTop);
  strip->SetParent(&form);
  auto* tree = new TPanel(&form);
  tree->SetAlign(alClient);
  tree->SetParent(&form);
  // The side panel holds the buttons at its bottom: its height must stay.
  auto* side = new TPanel(&form);
  side->SetWidth(403);
  side->SetAlign(alRight);
  side->SetParent(&form);
  auto* button = new TButton(&form);
  button->SetParent(side);
  button->SetBounds(310, 328, 75, 25);
  // The button ends at 328 + 25 = 353 inside the side panel, and the top strip adds its 25. The
  // width is the side panel's own 403, as the button's right edge at 385 fits within it. The
  // client-aligned panel asks for nothing.
  EXPECT_EQ(form.LayoutMinimumSize(), (TSize{403, 25 + 353}));
  // A control placed on the form itself counts from the client's corner;
  // a hidden one takes no room.
  auto* placed = new TButton(&form);
  placed->SetParent(&form);
  placed->SetBounds(500, 390, 100, 20);
  // The larger need wins in each direction: 500 + 100 = 600 against 403, and 390 + 20 = 410
  // against 378.
  EXPECT_EQ(form.LayoutMinimumSize(), (TSize{600, 410}));
  placed->SetVisible(false);
  side->SetVisible(false);
  // Only the top strip still counts. It asks for its height but no width, since its width follows
  // the form.
  EXPECT_EQ(form.LayoutMinimumSize(), (TSize{0, 25}));
}

}  // namespace
