/*
 * Compares component text as strings: a description is read into a form and written back, or a
 * form is built in code and written. One test feeds shuffled properties and expects the published
 * order, while the others look for fragments that must or must not appear. Round trips read the
 * writer's own output and write it again, and the second text has to equal the first. The fixture
 * installs the headless back end and registers the classes before a test makes its forms.
 */
#include "vcl/form_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "form_fixture.h"
#include "vcl/form_reader.h"
#include "vcl/headless.h"

namespace {

class FormWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    RegisterTestClasses();
  }

  // Each call reads into a new form on the stack, so nothing but the text carries over from one
  // pass to the next.
  static std::string ReadAndWrite(const std::string& text) {
    TTestForm form(nullptr);
    ReadComponentText(form, text);
    return WriteComponentText(form);
  }
};

// What the writer makes of the nested form of the reader's tests: controls
// before the form's other components, each property once in the order
// its class publishes it, nothing at its default.
const char* const Canonical = R"(object Form1: TTestForm
  Left = 10
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Main'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Sans Serif'
  OnShow = FormShow
  object Outer: TBox
    Left = 0
    Top = 0
    Width = 0
    Height = 0
    PopupMenu = Menu1
    TabOrder = 0
    Shape = shRound
    Partner = Inner
    Active = False
    object Inner: TBox
      Left = 0
      Top = 0
      Width = 0
      Height = 0
      TabOrder = 0
      OnClick = BoxClick
      Flags = [flBold, flFast]
      Partner = Outer
      Active = False
      object TBox
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        TabOrder = 0
        Count = 7
        Active = False
      end
    end
  end
  object Menu1: TPopupMenu
    object First: TMenuItem
      Caption = 'First'
      OnClick = BoxClick
    end
    object Second: TMenuItem
      Caption = 'Second'
      object Deeper: TMenuItem
        Caption = 'Deeper'
      end
    end
  end
end
)";

TEST_F(FormWriting, WritesStoredValuesInPublishedOrderAndRoundTrips) {
  // The tree of Canonical with its properties out of order, its flags swapped, and no bounds, tab
  // orders or form font except Left = 10. The writer has to supply the rest from the state of the
  // components. Partner = Inner also names a component that is only read further down.
  const std::string shuffled = R"(object Form1: TTestForm
  OnShow = FormShow
  Caption = 'Main'
  Left = 10
  object Outer: TBox
    Active = False
    Partner = Inner
    Shape = shRound
    PopupMenu = Menu1
    object Inner: TBox
      Partner = Outer
      Flags = [flFast, flBold]
      OnClick = BoxClick
      object TBox
        Count = 7
      end
    end
  end
  object Menu1: TPopupMenu
    object First: TMenuItem
      OnClick = BoxClick
      Caption = 'First'
    end
    object Second: TMenuItem
      Caption = 'Second'
      object Deeper: TMenuItem
        Caption = 'Deeper'
      end
    end
  end
end
)";
  const std::string first = ReadAndWrite(shuffled);
  EXPECT_EQ(first, Canonical);
  // Canonical text is a fixed point: reading it and writing it again changes nothing.
  EXPECT_EQ(ReadAndWrite(first), first);
}

TEST_F(FormWriting, LeavesOutDefaultsUnstoredValuesAndWhatIsUnset) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* box = new TBox(&form);
  box->SetName("Box");
  box->SetParent(&form);
  box->SetShape(shSquare);         // the default
  box->SetSecret("kept out");      // never stored
  box->OnClick = [](TObject*) {};  // bound in code: no name
  auto* unnamed = new TBox(&form);
  box->SetPartner(unnamed);  // cannot be named
  box->SetFlags({});
  const std::string text = WriteComponentText(form);
  // The box's font is its parent's; only the form stores one.
  for (const char* absent :
       {"Shape", "Secret", "OnClick", "Partner", "Flags", "Caption", "Lines", "Count", "    Font",
        "ParentFont", "Hint", "Cursor", "Tag", " Name = ", "Visible"}) {
    // Each search covers the whole text, so the spaces in the strings do the narrowing. Four
    // spaces before Font match a line of the box but not the form's, which are indented by two,
    // and the space before Name passes over Font.Name.
    EXPECT_EQ(text.find(std::string(absent)), std::string::npos) << absent << " in\n" << text;
  }
  // A property without a default is written whatever it holds.
  EXPECT_NE(text.find("    Active = False\n"), std::string::npos) << text;
}

TEST_F(FormWriting, AnEmptyFontNameKeepsTheFamilyAndRoundTrips) {
  // The second assignment is empty and must not clear the first, so Courier is what gets written.
  const std::string first =
      ReadAndWrite("object F: TTestForm\n  Font.Name = 'Courier'\n  Font.Name = ''\nend\n");
  EXPECT_NE(first.find("  Font.Name = 'Courier'\n"), std::string::npos) << first;
  EXPECT_EQ(ReadAndWrite(first), first);
}

TEST_F(FormWriting, SubObjectsAndListsAndAwkwardStringsRoundTrip) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  // Needs every kind of escape at once: a quote, a tab, a line break, a two-byte UTF-8 character
  // and a byte that is no UTF-8.
  form.SetCaption("It's\ta\r\nline \xC3\xA4 \xFF end");  // the last byte is not UTF-8
  auto* box = new TBox(&form);
  box->SetName("Box");
  box->SetParent(&form);
  box->Font()->SetName("MS Sans Serif");
  box->Font()->SetStyle({fsBold});
  TStringList lines;
  lines.Add("first");
  lines.Add("");
  lines.Add("'quoted'");
  box->SetLines(lines);

  const std::string text = WriteComponentText(form);
  // The quote is doubled, control characters become #9 and #13#10 outside the quotes, the valid
  // two-byte character stays as it is, and the stray byte FF is written as #255.
  EXPECT_NE(text.find("  Caption = 'It''s'#9'a'#13#10'line \xC3\xA4 '#255' end'\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("    Font.Name = 'MS Sans Serif'\n    Font.Style = [fsBold]\n"),
            std::string::npos)
      << text;
  // Nothing here sets ParentFont: changing the box's own font turned it off.
  EXPECT_NE(text.find("    ParentFont = False\n"), std::string::npos);
  EXPECT_NE(text.find("    Lines.Strings = (\n      'first'\n      ''\n      '''quoted''')\n"),
            std::string::npos)
      << text;

  TTestForm copy(nullptr);
  ReadComponentText(copy, text);
  EXPECT_EQ(copy.Caption(), form.Caption());
  auto* copied = dynamic_cast<TBox*>(copy.FindComponent("Box"));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Lines(), lines);
  // Compares the fonts by value, since each box has a font object of its own.
  EXPECT_EQ(*copied->Font(), *box->Font());
  EXPECT_FALSE(copied->ParentFont());
  EXPECT_EQ(WriteComponentText(copy), text);
}

}  // namespace
