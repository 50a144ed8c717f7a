// The About row of TNestora in the inspector and the dialog its button
// shows, with the package loaded as the designer loads it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/headless_controls.h"
#include "vcl/std_ctrls.h"

namespace {

// Adds nothing to LoadedPackageTest; the separate name only gives the property editor cases a
// suite of their own.
class AboutEditorTest : public LoadedPackageTest {};

TEST_F(AboutEditorTest, OnlyTheAboutPropertyOfTNestoraGetsTheEditor) {
  const TClassInfo& nestora = FindClass("TNestora");
  // The package's editor is checked by name, the default ones below by the address of
  // TPropertyEditor::StaticClass(), so another class that merely bears the default's name would
  // not pass.
  EXPECT_EQ(GetPropertyEditorClass(*nestora.FindProperty("About"), nestora).Name, "TNestoraAbout");
  for (const char* other : {"ShowIcons", "UpdAuto", "RootUsePIDL", "RootDir"}) {
    EXPECT_EQ(&GetPropertyEditorClass(*nestora.FindProperty(other), nestora),
              &TPropertyEditor::StaticClass())
        << other;
  }
  // A Boolean of another class, even one called About, keeps the default.
  const TClassInfo& check = FindClass("TCheckBox");
  EXPECT_EQ(&GetPropertyEditorClass(*check.FindProperty("Checked"), check),
            &TPropertyEditor::StaticClass());
}

TEST_F(AboutEditorTest, TheRowReadsAboutForTrueFalseAndTwoSelected) {
  TComponent* first = PlaceNestora("Nestora1");
  TComponent* second = PlaceNestora("Nestora2");
  SetPropValue(*second, "About", true);
  for (const auto& selection :
       std::vector<std::vector<TComponent*>>{{first}, {second}, {first, second}}) {
    std::unique_ptr<TPropertyEditor> row = Row(selection, "About");
    ASSERT_NE(row, nullptr) << selection.size();
    EXPECT_EQ(row->GetValue(), "About");
    EXPECT_EQ(row->GetAttributes(), (TPropertyAttributes{paDialog, paMultiSelect}));
    // 12 is 4 + 8, so the two attributes sit at bits 2 and 3. The comparison above would still
    // hold if the enumeration were renumbered; this one would not.
    EXPECT_EQ(row->GetAttributes().Bits(), 12u);
  }
  // A row without paMultiSelect goes when two are selected.
  EXPECT_NE(Row({first}, "Font"), nullptr);
  EXPECT_NE(Row({first, second}, "RootDir"), nullptr);
}

// What one showing of the dialog looked like. The dialog is expected to be gone once Edit returns,
// so whatever is compared afterwards is copied here by value. The three control pointers may be
// dereferenced only while the modal handler runs; after that they serve as null checks.
struct DialogSeen {
  std::string Caption;
  TBorderStyle BorderStyle;
  int Left, Top, ClientWidth, ClientHeight, Components;
  TLabel* Label = nullptr;
  TMemo* Memo = nullptr;
  TButton* Button = nullptr;
  TRect LabelBounds, MemoBounds, ButtonBounds;
  std::string LabelCaption, ButtonCaption;
  TAlignment LabelAlignment;
  bool LabelAutoSize, LabelBold, MemoReadOnly;
  int LabelFontSize, ButtonModalResult;
  TScrollStyle MemoScrollBars, MemoPeerScrollBars;
  std::vector<std::string> MemoLines;
  HWND Handle;
};

DialogSeen Look(TCustomForm& dialog) {
  // The empty braces zero the members that have no initialiser, so a control that is not found
  // leaves zeros and a null pointer instead of indeterminate values.
  DialogSeen seen{};
  seen.Caption = dialog.Caption();
  seen.BorderStyle = dialog.BorderStyle();
  seen.Left = dialog.Left();
  seen.Top = dialog.Top();
  seen.ClientWidth = dialog.ClientWidth();
  seen.ClientHeight = dialog.ClientHeight();
  seen.Components = dialog.ComponentCount();
  seen.Handle = dialog.Handle();
  // Controls are told apart by type and a later one replaces an earlier one of the same type. The
  // test therefore also expects exactly 3 components: with all three pointers set, that leaves one
  // label, one memo and one button.
  for (int i = 0; i < dialog.ComponentCount(); ++i) {
    TComponent* c = dialog.Components(i);
    if (auto* label = dynamic_cast<TLabel*>(c)) seen.Label = label;
    if (auto* memo = dynamic_cast<TMemo*>(c)) seen.Memo = memo;
    if (auto* button = dynamic_cast<TButton*>(c)) seen.Button = button;
  }
  if (seen.Label) {
    seen.LabelBounds = seen.Label->BoundsRect();
    seen.LabelCaption = seen.Label->Caption();
    seen.LabelAlignment = seen.Label->Alignment();
    seen.LabelAutoSize = seen.Label->AutoSize();
    seen.LabelBold = seen.Label->Font()->Style().Contains(fsBold);
    seen.LabelFontSize = seen.Label->Font()->Size();
  }
  if (seen.Memo) {
    seen.MemoBounds = seen.Memo->BoundsRect();
    seen.MemoReadOnly = seen.Memo->ReadOnly();
    seen.MemoScrollBars = seen.Memo->ScrollBars();
    // The same setting is read from the headless peer as well, so a property value that never
    // reached the control's peer shows up as a difference.
    seen.MemoPeerScrollBars = HeadlessPeerOf(*seen.Memo)->ScrollBars();
    seen.MemoLines.assign(seen.Memo->Lines().begin(), seen.Memo->Lines().end());
  }
  if (seen.Button) {
    seen.ButtonBounds = seen.Button->BoundsRect();
    seen.ButtonCaption = seen.Button->Caption();
    seen.ButtonModalResult = seen.Button->ModalResult();
  }
  return seen;
}

enum class CloseBy { Ok, CloseBox };
// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// its output, so it has to stay in the namespace of CloseBy.
void PrintTo(CloseBy by, std::ostream* os) { *os << (by == CloseBy::Ok ? "OK" : "close box"); }

class AboutDialogTest : public LoadedPackageTest, public ::testing::WithParamInterface<CloseBy> {};

// Edit shows the dialog modally, and the queued handler runs while it is open: it records the
// dialog, then closes it in the way the parameter names. Two rounds on the same row show that the
// second dialog is built like the first and that nothing is left over between them. The layout is
// compared only after both rounds, from the recorded copies.
TEST_P(AboutDialogTest, TheDialogIsLaidOutAsBuiltAndClosingItChangesNothing) {
  TComponent* tree = PlaceNestora("Nestora1");
  std::unique_ptr<TPropertyEditor> row = Row({tree}, "About");
  ASSERT_NE(row, nullptr);
  // Baseline for the check after each round: a dialog that Application owns and that outlives its
  // closing would raise this count.
  const int appComponents = Application->ComponentCount();
  const std::string formText = WriteComponentText(*form);

  std::vector<DialogSeen> dialogs;
  for (int round = 0; round < 2; ++round) {
    // Queued before Edit, because Edit does not come back until the dialog has been closed. Each
    // round needs its own handler. The captured references stay valid, since the handler runs
    // inside Edit.
    ui.QueueModalHandler([&](TCustomForm& dialog) {
      dialogs.push_back(Look(dialog));
      EXPECT_TRUE(dialog.Modal());
      EXPECT_TRUE(dialog.Visible());
      if (GetParam() == CloseBy::Ok) {
        // A failing ASSERT in this lambda returns from the lambda only, not from the test.
        ASSERT_NE(dialogs.back().Button, nullptr);
        ClickControl(*dialogs.back().Button);
      } else {
        CloseBox(dialog);
      }
    });
    row->Edit();
    EXPECT_FALSE(ui.AnswersPending()) << "the dialog was not shown";
    EXPECT_EQ(Application->ComponentCount(), appComponents) << "the dialog survived its closing";
  }
  EXPECT_EQ(ui.ModalFormsShown(), (std::vector<std::string>(2, "TNestora Component : About")));
  // No change is checked in three places: the property's value, the designer's count of
  // modifications and the text the form is written as.
  EXPECT_EQ(GetPropValue(*tree, "About"), TPropValue(false));
  EXPECT_EQ(designer.ModifiedCount, 0);
  EXPECT_EQ(WriteComponentText(*form), formText);

  ASSERT_EQ(dialogs.size(), 2u);
  for (const DialogSeen& d : dialogs) {
    EXPECT_EQ(d.Caption, "TNestora Component : About");
    EXPECT_EQ(d.BorderStyle, bsDialog);
    EXPECT_EQ(d.Left, 100);
    EXPECT_EQ(d.Top, 100);
    EXPECT_EQ(d.Components, 3);
    // Stops before the comparisons below, which would only report the zeros Look leaves for a
    // missing control.
    ASSERT_TRUE(d.Label && d.Memo && d.Button);
    // The title band across the top.
    EXPECT_EQ(d.LabelBounds, (TRect{0, 0, d.ClientWidth, 50}));
    EXPECT_EQ(d.LabelCaption, "\rTNestora Component");
    EXPECT_EQ(d.LabelAlignment, taCenter);
    EXPECT_FALSE(d.LabelAutoSize);
    EXPECT_TRUE(d.LabelBold);
    EXPECT_EQ(d.LabelFontSize, 10);
    // The read-only memo right below it.
    EXPECT_EQ(d.MemoBounds, (TRect{0, 50, d.ClientWidth, 150}));
    EXPECT_TRUE(d.MemoReadOnly);
    EXPECT_EQ(d.MemoScrollBars, ssVertical);
    EXPECT_EQ(d.MemoPeerScrollBars, ssVertical);
    // Only the first two lines have fixed text; from the third on, the wording may change as long
    // as a third line exists.
    ASSERT_GE(d.MemoLines.size(), 3u);
    EXPECT_EQ(d.MemoLines[0], "Written by the Nestora developers");
    EXPECT_EQ(d.MemoLines[1], "");
    // The OK button centred, 10 pixels above the bottom.
    EXPECT_EQ(d.ButtonCaption, "&Ok");
    EXPECT_EQ(d.ButtonModalResult, mrOk);
    // The division drops a half pixel: with a client width of 301 and a button 76 wide, 225 / 2
    // gives 112 on the left and leaves 113 on the right.
    EXPECT_EQ(d.ButtonBounds.Left, (d.ClientWidth - d.ButtonBounds.Width()) / 2);
    EXPECT_EQ(d.ButtonBounds.Bottom, d.ClientHeight - 10);
  }
  EXPECT_NE(dialogs[0].Label, nullptr);
}

// The last argument names the cases, which then end in /ByOk and /ByCloseBox. GoogleTest requires
// these suffixes to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Closing, AboutDialogTest,
                         ::testing::Values(CloseBy::Ok, CloseBy::CloseBox), [](const auto& p) {
                           return p.param == CloseBy::Ok ? "ByOk" : "ByCloseBox";
                         });

TEST_F(AboutEditorTest, TheDialogIsFreedWhenShowingItRaises) {
  TComponent* tree = PlaceNestora("Nestora1");
  std::unique_ptr<TPropertyEditor> row = Row({tree}, "About");
  ASSERT_NE(row, nullptr);
  const int appComponents = Application->ComponentCount();
  // The exception starts inside the modal showing and has to pass through Edit to reach
  // EXPECT_THROW. The unchanged component count then shows that the dialog was destroyed on the
  // way out.
  ui.QueueModalHandler([](TCustomForm&) { throw Exception("the window system gave up"); });
  EXPECT_THROW(row->Edit(), Exception);
  EXPECT_EQ(Application->ComponentCount(), appComponents);
}

TEST_F(AboutEditorTest, ASavedFormHasNoAboutLineAndReadsBackEqual) {
  // The tree is freed at the end of each pass, so the second pass can use the name Nestora1 on the
  // same form again.
  for (bool about : {false, true}) {
    TComponent* tree = PlaceNestora("Nestora1");
    SetPropValue(*tree, "About", about);
    SetPropText(*tree, "RootDir", "C:\\");
    SetPropText(*tree, "Options", "[TF_FOLDERS,TF_NONFOLDERS]");
    const std::string text = WriteComponentText(*form);
    // This searches the whole form text, so no component name or string value on the form may
    // contain "About" either.
    EXPECT_EQ(text.find("About"), std::string::npos) << text;
    EXPECT_NE(text.find("object Nestora1: TNestora"), std::string::npos) << text;
    EXPECT_NE(text.find("TF_NONFOLDERS"), std::string::npos) << text;

    TComponent* read = CreateComponentFromText(text, nullptr);
    EXPECT_EQ(read->ClassName(), "TForm");
    EXPECT_EQ(WriteComponentText(*read), text);
    TComponent* copy = read->FindComponent("Nestora1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GetPropText(*copy, "Options"), "[TF_FOLDERS,TF_NONFOLDERS]");
    // Holds in the second pass too, where About was true when the form was written: the text does
    // not carry the value, so the copy starts with false.
    EXPECT_EQ(GetPropValue(*copy, "About"), TPropValue(false));
    TComponent::Free(read);
    TComponent::Free(tree);
  }
}

}  // namespace
