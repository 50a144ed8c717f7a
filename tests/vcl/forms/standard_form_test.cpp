/*
 * Reads one description of the standard controls into a form and checks the result at several
 * levels: the properties right after reading, the clicks the form records, the headless peers once
 * the form is shown, and the text written back. The fixture reads the description again for each
 * test, so a test may change the form without affecting the next. Tests look controls up by name,
 * and the recorded clicks tell which senders' handlers ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "form_fixture.h"
#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/headless_controls.h"

namespace {

// A form of the standard controls, as the test utility's is laid out.
const char* const StandardForm = R"(object Form1: TTestForm
  Left = 337
  Top = 151
  Width = 655
  Height = 389
  Caption = 'Form1'
  Font.Color = clWindowText
  Font.Size = 8
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnShow = FormShow
  object DirectoryLabel: TPanel
    Height = 25
    Align = alTop
    Alignment = taLeftJustify
    BevelOuter = bvNone
    TabOrder = 1
  end
  object TPanel
    Width = 403
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 0
    object Label3: TLabel
      Left = 120
      Width = 3
      Height = 13
    end
    object Pages: TPageControl
      Left = 16
      Width = 385
      Height = 321
      ActivePage = Standard
      TabOrder = 1
      object Standard: TTabSheet
        Caption = 'Standard features'
        object Path: TEdit
          Left = 8
          Top = 16
          Width = 225
          Height = 21
          TabOrder = 0
          Text = 'Path'
          OnKeyPress = KeyHandler
        end
        object UpdateMode: TGroupBox
          Left = 8
          Top = 202
          Width = 185
          Height = 56
          Caption = 'UpdateMode'
          ParentShowHint = False
          ShowHint = False
          TabOrder = 2
          object UpdAuto: TCheckBox
            Left = 8
            Top = 16
            Width = 145
            Height = 17
            Hint = 'Property : UpdAuto'
            Caption = 'Auto Update (on Expand)'
            Checked = True
            ParentShowHint = False
            ShowHint = True
            TabOrder = 0
            OnClick = BoxClick
          end
        end
      end
      object RootOptions: TTabSheet
        Caption = 'Root Options'
        object PidlRoot: TRadioGroup
          Left = 4
          Top = 97
          Width = 369
          Height = 145
          Caption = 'PidlRoot'
          Columns = 2
          ItemIndex = 2
          Items.Strings = (
            'PIDL_DESKTOP'
            'PIDL_PROGRAMS'
            'PIDL_CONTROLS')
          TabOrder = 0
          OnClick = BoxClick
        end
      end
    end
    object Update: TButton
      Left = 16
      Top = 328
      Width = 75
      Height = 24
      Caption = '&Update'
      TabOrder = 2
      OnClick = BoxClick
    end
    object Notes: TMemo
      Left = 100
      Top = 328
      Width = 100
      Height = 40
      Lines.Strings = (
        'first'
        '')
      TabOrder = 3
    end
  end
  object Nestora1: TBox
    Align = alClient
    PopupMenu = PopupMenu1
    TabOrder = 2
  end
  object PopupMenu1: TPopupMenu
    object Popupentry11: TMenuItem
      Caption = 'Popupentry 1'
      OnClick = BoxClick
    end
  end
end
)";

class StandardForm_ : public TestFormTest {
 protected:
  // The base class's set-up runs first, so that the reading starts from what it prepares.
  void SetUp() override {
    TestFormTest::SetUp();
    ReadComponentText(*form, StandardForm);
  }
  template <class T>
  T& Find(const std::string& name) {
    // The cast gives null both for an unknown name and for a component of another type. Either way
    // the exception ends the test as failed, and callers can use the reference without checking
    // it.
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    if (!c) throw Exception("no " + name);
    return *c;
  }
};

TEST_F(StandardForm_, ReadsWithoutClickingAndWithItsRegionsLaidOut) {
  // Checked and ItemIndex are set while reading: no handler runs.
  EXPECT_TRUE(form->clicks.empty());
  EXPECT_TRUE(Find<TCheckBox>("UpdAuto").Checked());
  // ItemIndex came before its items and holds once they are there.
  EXPECT_EQ(Find<TRadioGroup>("PidlRoot").ItemIndex(), 2);
  EXPECT_EQ(Find<TRadioGroup>("PidlRoot").Columns(), 2);

  // The description gives Font.Size = 8, but the font holds a height. At 96 pixels per inch 8
  // points are 8 * 96 / 72 = 10.67 pixels, rounded to 11, and negative as the height of the
  // characters alone.
  EXPECT_EQ(form->Font()->Height(), -11);
  // The aligned controls divide the form's 655 by 389 between them. The top panel takes the full
  // width and 25 rows, the right panel takes 403 columns below it, from 655 - 403 = 252, and the
  // client-aligned box gets what is left, 0 to 252.
  EXPECT_EQ(Find<TPanel>("DirectoryLabel").BoundsRect(), (TRect{0, 0, 655, 25}));
  // The right panel has no name in the description, so it is reached as the parent of a control
  // that has one.
  TControl* right = Find<TPageControl>("Pages").Parent();
  EXPECT_EQ(right->BoundsRect(), (TRect{252, 25, 655, 389}));
  EXPECT_EQ(Find<TBox>("Nestora1").BoundsRect(), (TRect{0, 25, 252, 389}));
  // PopupMenu1 is the last object of the description, so the box's reference to it can only be
  // resolved after the box itself was read.
  EXPECT_EQ(Find<TBox>("Nestora1").PopupMenu(), &Find<TPopupMenu>("PopupMenu1"));

  auto& pages = Find<TPageControl>("Pages");
  EXPECT_EQ(pages.PageCount(), 2);
  // ActivePage likewise names a sheet that comes after the property.
  EXPECT_EQ(pages.ActivePage(), &Find<TTabSheet>("Standard"));
  EXPECT_TRUE(Find<TTabSheet>("Standard").Visible());
  EXPECT_FALSE(Find<TTabSheet>("RootOptions").Visible());
  EXPECT_EQ(Find<TTabSheet>("Standard").BoundsRect(), pages.ClientRect());

  // The label sized itself to its empty caption once loaded: one line high.
  auto& label = Find<TLabel>("Label3");
  // The description's width of 3 and height of 13 do not survive the label's own sizing.
  EXPECT_EQ(label.Width(), 0);
  EXPECT_EQ(label.Height(), BackEnd().TextExtent(ControlFont(label), "").cy);
  // The empty string at the end of the list counts as a line.
  EXPECT_EQ(Find<TMemo>("Notes").Lines().Count(), 2);
}

TEST_F(StandardForm_, AssignmentsAfterReadingClickAsTheUsersDo) {
  // Both assignments change a value, from checked to unchecked and from item 2 to item 0, and each
  // counts as a click. The list below also fixes their order.
  Find<TCheckBox>("UpdAuto").SetChecked(false);
  Find<TRadioGroup>("PidlRoot").SetItemIndex(0);
  ClickControl(Find<TButton>("Update"));
  EXPECT_EQ(form->clicks,
            (std::vector<TObject*>{&Find<TCheckBox>("UpdAuto"), &Find<TRadioGroup>("PidlRoot"),
                                   &Find<TButton>("Update")}));
}

TEST_F(StandardForm_, ThePopupMenuReadRunsTheChosenItemsHandler) {
  THeadless& headless = InstallHeadless();
  // The choice has to be queued before Popup, because the menu is shown, answered and acted on
  // within that one call.
  headless.QueueMenuItem("Popupentry 1");
  Find<TPopupMenu>("PopupMenu1").Popup(40, 50);
  ASSERT_EQ(headless.MenusShown().size(), 1u);
  // The menu shows the item's caption, while the click below is recorded for the item component,
  // whose name differs from it.
  EXPECT_EQ(headless.MenusShown()[0].Texts, (std::vector<std::string>{"Popupentry 1"}));
  EXPECT_EQ(headless.MenusShown()[0].X, 40);
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{&Find<TMenuItem>("Popupentry11")}));
}

TEST_F(StandardForm_, PeersShowWhatWasRead) {
  // The peers are looked up only after the form is shown, so they must carry over state that was
  // set while reading.
  form->Show();
  EXPECT_EQ(form->shows, 1);
  THeadlessControlPeer* box = HeadlessPeerOf(Find<TCheckBox>("UpdAuto"));
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(box->Text(), "Auto Update (on Expand)");
  EXPECT_EQ(box->Hint(), "Property : UpdAuto");
  // The check box names no font. It gets the form's through the group box, the sheet, the page
  // control and the panel, none of which sets one.
  EXPECT_EQ(box->FontName(), "MS Sans Serif");
  THeadlessControlPeer* group = HeadlessPeerOf(Find<TRadioGroup>("PidlRoot"));
  EXPECT_EQ(group->Items().size(), 3u);
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(group->Columns(), 2);
  // The peer knows the page by its index, where the control holds the sheet itself.
  EXPECT_EQ(HeadlessPeerOf(Find<TPageControl>("Pages"))->ActivePage(), 0);
  EXPECT_EQ(HeadlessPeerOf(Find<TPanel>("DirectoryLabel"))->Alignment(), taLeftJustify);
  EXPECT_EQ(HeadlessPeerOf(Find<TEdit>("Path"))->Text(), "Path");
  // The line break stands between the two lines, not after each: 'first' and an empty line give
  // one break.
  EXPECT_EQ(HeadlessPeerOf(Find<TMemo>("Notes"))->Text(), "first\n");
  // The panel has four children, and the label counts among them although its description gives no
  // TabOrder. Pages, Update and Notes are given 1, 2 and 3, which puts Pages at index 1 and Update
  // at index 2.
  const std::vector<TWinControl*> order = TabOrderList(*Find<TPageControl>("Pages").Parent());
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[1], &Find<TPageControl>("Pages"));
  EXPECT_EQ(order[2], &Find<TButton>("Update"));
}

TEST_F(StandardForm_, RoundTripsThroughTheWriter) {
  // The first output is not compared with the description it came from, because the writer
  // normalises: the font size turns into a height, for one. Only the second pass has to match the
  // first.
  const std::string first = WriteComponentText(*form);
  TTestForm copy(nullptr);
  ReadComponentText(copy, first);
  EXPECT_EQ(WriteComponentText(copy), first);
  // The height is what is stored of the font; the size only reads.
  EXPECT_NE(first.find("  Font.Height = -11\n"), std::string::npos) << first;
  // Searching the whole text works because no other property, name or caption of the description
  // contains this word.
  EXPECT_EQ(first.find("Size"), std::string::npos);
  // A sheet's bounds are its page control's: none is written.
  EXPECT_NE(first.find("      object Standard: TTabSheet\n        Caption = 'Standard features'\n"
                       "        object Path: TEdit\n"),
            std::string::npos)
      << first;
  // The index is written before the items it points into, so the reader has to hold it until they
  // arrive.
  EXPECT_NE(first.find("          ItemIndex = 2\n          Items.Strings = (\n"),
            std::string::npos);
}

}  // namespace
