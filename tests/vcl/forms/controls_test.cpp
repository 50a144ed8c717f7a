/*
 * Exercises the standard controls on the headless back end and compares the control object with
 * its headless peer. Controls are made as children of the fixture's form, whose BoxClick collects
 * the senders, so a test can count notifications after a setter and after a simulated user action.
 * ClickControl, ChooseItem, ChoosePage and TypeText play the user, while setters play the program.
 * The two paths are kept apart because a page control's OnChange answers the user alone, whereas a
 * check box clicks for both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/form_reader.h"
#include "vcl/headless_controls.h"

namespace {

class Controls : public TestFormTest {
 protected:
  // The form becomes the owner through the constructor, so tests do not delete the control;
  // SetParent is a separate step that places it in the form's window.
  template <class T>
  T* Make() {
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->OnClick = TNotifyEvent(form.get(), &TTestForm::BoxClick);
    return c;
  }
  // Nothing clears the list during a test, so each expected count is a running total over all
  // controls from Make.
  int Clicks() const { return static_cast<int>(form->clicks.size()); }
};

TStringList Lines(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}

TEST_F(Controls, CheckBoxClicksOnEveryChangeOfCheckedAndOnceForAUsersClick) {
  auto* box = Make<TCheckBox>();
  box->SetChecked(true);
  EXPECT_EQ(Clicks(), 1);
  box->SetChecked(true);  // no change, no click
  EXPECT_EQ(Clicks(), 1);
  box->SetChecked(false);
  EXPECT_EQ(Clicks(), 2);

  // The user's click toggles the box from false to true and raises the total from 2 to 3; control
  // and peer must agree afterwards.
  ClickControl(*box);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(HeadlessPeerOf(*box)->Checked());
  EXPECT_EQ(Clicks(), 3);
  // The mouse's button-up that comes with a click is no second click.
  box->Perform(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Clicks(), 3);
  // A menu's command carries no window: it is not a click of the box.
  box->Perform(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0);
  EXPECT_EQ(Clicks(), 3);
  // The click above left the peer checked, so this shows that a change made in code reaches the
  // peer too.
  box->SetChecked(false);
  EXPECT_FALSE(HeadlessPeerOf(*box)->Checked());
}

TEST_F(Controls, ButtonClicksOnceForTheNotification) {
  auto* button = Make<TButton>();
  ClickControl(*button);
  button->Perform(WM_LBUTTONUP, 0, 0);
  // Comparing the whole vector checks number and sender at once: the button-up has added no second
  // entry.
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{button}));
  button->Click();
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(Controls, RadioGroupClicksWhenAnotherItemIsChosen) {
  auto* group = Make<TRadioGroup>();
  group->SetItems(Lines({"so_Name", "so_Size", "so_Type", "so_Date"}));
  group->SetItemIndex(0);
  EXPECT_EQ(Clicks(), 1);
  group->SetItemIndex(0);
  EXPECT_EQ(Clicks(), 1);
  group->SetItemIndex(-1);  // clearing the choice clicks no button
  EXPECT_EQ(Clicks(), 1);
  // Four items have indices 0 to 3, so 9 is clamped to 3. That differs from the cleared choice,
  // -1, and therefore counts as a click.
  group->SetItemIndex(9);  // past the end: the last item
  EXPECT_EQ(group->ItemIndex(), 3);
  EXPECT_EQ(Clicks(), 2);

  ChooseItem(*group, 1);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(HeadlessPeerOf(*group)->ItemIndex(), 1);
  EXPECT_EQ(Clicks(), 3);
  // With one item the highest index is 0, so the choice drops from 1 to 0, and the peer must get
  // the new list as well.
  group->SetItems(Lines({"only"}));  // the choice moves into the shorter list, silently
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(HeadlessPeerOf(*group)->Items(), (std::vector<std::string>{"only"}));
  EXPECT_EQ(Clicks(), 3);
}

TEST_F(Controls, RadioGroupItemsFillTheColumnsTopToBottom) {
  auto* group = Make<TRadioGroup>();
  TStringList items;
  for (int i = 0; i < 18; ++i) items.Add("PIDL_" + std::to_string(i));
  group->SetItems(items);
  group->SetBounds(4, 97, 369, 145);
  // 18 items in 2 columns make 18 / 2 = 9 rows: items 0 to 8 stand on the left, 9 to 17 on the
  // right.
  group->SetColumns(2);
  const TRect area = group->ClientRect();
  EXPECT_EQ(group->ItemRect(0).Left, area.Left);
  EXPECT_EQ(group->ItemRect(0).Top, area.Top);
  EXPECT_EQ(group->ItemRect(8).Left, area.Left);  // the first column holds nine
  EXPECT_GT(group->ItemRect(8).Top, group->ItemRect(7).Top);
  EXPECT_EQ(group->ItemRect(9).Top, area.Top);  // the tenth heads the second
  EXPECT_EQ(group->ItemRect(9).Left, area.Left + area.Width() / 2);
  EXPECT_LE(group->ItemRect(17).Bottom, area.Bottom);
  // 18 is one past the last index; an index without an item yields an empty rectangle.
  EXPECT_EQ(group->ItemRect(18), TRect{});
  // The column count is held between 1 and MaxColumns, and the peer receives the clamped number,
  // not the 99 asked for.
  group->SetColumns(0);
  EXPECT_EQ(group->Columns(), 1);
  group->SetColumns(99);
  EXPECT_EQ(group->Columns(), TRadioGroup::MaxColumns);
  EXPECT_EQ(HeadlessPeerOf(*group)->Columns(), TRadioGroup::MaxColumns);
}

TEST_F(Controls, EditsTellOfEveryTextChangeAndMemosKeepTheirLines) {
  auto* edit = Make<TEdit>();
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("C:\\");
  edit->SetText("C:\\");
  EXPECT_EQ(changes, 1);
  // The typed text replaces the old one as a whole and counts as one change, not one for each
  // character.
  TypeText(*edit, "C:\\Windows");
  EXPECT_EQ(edit->Text(), "C:\\Windows");
  EXPECT_EQ(changes, 2);

  auto* memo = Make<TMemo>();
  memo->SetLines(Lines({"one", "two", ""}));
  EXPECT_EQ(memo->Lines().Count(), 3);  // a last empty line stays
  // Newlines stand between the lines, so three entries give two of them, and the final newline
  // stands for the empty third line.
  EXPECT_EQ(HeadlessPeerOf(*memo)->Text(), "one\ntwo\n");
  TypeText(*memo, "a\nb");
  EXPECT_EQ(memo->Lines(), Lines({"a", "b"}));
}

TEST_F(Controls, LabelsSizeThemselvesToTheirCaption) {
  auto* label = Make<TLabel>();
  label->SetBounds(120, 0, 50, 50);
  // Measured with the label's own font on the same back end, so the expectation holds no fixed
  // pixel sizes.
  const TSize line = BackEnd().TextExtent(ControlFont(*label), "Selected Path : ");
  label->SetCaption("Selected Path : ");
  EXPECT_EQ(label->BoundsRect(), (TRect{120, 0, 120 + line.cx, line.cy}));
  // From here the label shrinks towards its right edge: Left moves while Left + Width stays at 120
  // + line.cx.
  label->SetAlignment(taRightJustify);
  label->SetCaption("x");  // the right edge stays
  EXPECT_EQ(label->Left() + label->Width(), 120 + line.cx);
  label->SetAutoSize(false);
  label->SetCaption("a much longer caption than before");
  EXPECT_EQ(label->Width(), BackEnd().TextExtent(ControlFont(*label), "x").cx);
}

TEST_F(Controls, PageControlShowsTheActivePageInItsPageArea) {
  auto* pages = Make<TPageControl>();
  pages->SetBounds(16, 0, 385, 321);
  auto* standard = new TTabSheet(form.get());
  standard->SetPageControl(pages);
  auto* root = new TTabSheet(form.get());
  root->SetPageControl(pages);
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(root->PageIndex(), 1);
  // Adding sheets activates none of them; a page has to be chosen first.
  EXPECT_EQ(pages->ActivePage(), nullptr);

  pages->SetActivePage(standard);
  EXPECT_TRUE(standard->Visible());
  EXPECT_FALSE(root->Visible());
  EXPECT_EQ(standard->BoundsRect(), pages->ClientRect());
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->SetActivePage(root);  // set in code: no OnChange
  EXPECT_EQ(changes, 0);
  ChoosePage(*pages, 0);
  EXPECT_EQ(pages->ActivePage(), standard);
  EXPECT_EQ(HeadlessPeerOf(*pages)->ActivePage(), 0);
  EXPECT_EQ(changes, 1);

  TComponent::Free(standard);  // the next page comes to the front
  EXPECT_EQ(pages->ActivePage(), root);
  EXPECT_EQ(root->PageIndex(), 0);
  // This sheet was never given to the control, so asking for it leaves the active page as it was.
  TTabSheet stranger(nullptr);
  pages->SetActivePage(&stranger);
  EXPECT_EQ(pages->ActivePage(), root);
}

TEST_F(Controls, PeersShowTheFontAndHintTheControlTakesFromItsParents) {
  form->Font()->SetName("MS Sans Serif");
  form->Font()->SetSize(8);
  // At 96 pixels per inch, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign
  // marks a character height.
  EXPECT_EQ(form->Font()->Height(), -11);
  auto* group = Make<TGroupBox>();
  // Both boxes start with the group's setting. Only the first sets its own ShowHint later, so only
  // its hint reaches a peer.
  group->SetShowHint(false);
  auto* box = new TCheckBox(form.get());
  box->SetParent(group);
  box->SetHint("Property : UpdAuto");
  auto* quiet = new TCheckBox(form.get());
  quiet->SetParent(group);
  quiet->SetHint("never shown");
  box->SetShowHint(true);

  THeadlessControlPeer* peer = HeadlessPeerOf(*box);
  EXPECT_EQ(peer->FontName(), "MS Sans Serif");
  EXPECT_EQ(peer->FontHeight(), -11);
  EXPECT_EQ(peer->Hint(), "Property : UpdAuto");
  EXPECT_EQ(HeadlessPeerOf(*quiet)->Hint(), "");  // the group shows none
  EXPECT_EQ(peer->Kind(), TControlKind::CheckBox);
}

TEST_F(Controls, AFormAtTheScreensCentreIsCentredWhenShown) {
  form->SetBounds(337, 151, 663, 414);
  form->SetPosition(poScreenCenter);
  form->Show();
  const TRect screen = BackEnd().ScreenRect();
  // Centring gives up the stored position 337, 151 and uses only the size, which must stay
  // unchanged.
  EXPECT_EQ(form->Left(), (screen.Width() - 663) / 2);
  EXPECT_EQ(form->Top(), (screen.Height() - 414) / 2);
  EXPECT_EQ(form->Width(), 663);
  EXPECT_EQ(form->shows, 0);  // OnShow is bound by the description, not here
}

}  // namespace
