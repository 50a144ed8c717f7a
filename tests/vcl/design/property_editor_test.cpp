// The base property editor on the standard controls: what each kind of
// property offers the inspector, and edits through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "vcl/design_intf.h"
#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/headless_controls.h"
#include "vcl/menus.h"
#include "vcl/palette.h"
#include "vcl/std_ctrls.h"

namespace {

// Counts how often an editor reports a change, so tests can tell one report per edit from one per
// component.
class TCountingDesigner : public TFormDesigner {
 public:
  void Modified() override { ++Count; }
  int Count = 0;
};

class PropertyEditorTest : public ::testing::Test {
 protected:
  // The form owns the controls and the menu, so freeing it in the destructor frees them all. The
  // names matter: reference properties show and offer components by name.
  PropertyEditorTest() : ui(InstallHeadless()), form(new TForm(Application)) {
    form->SetName("Form1");
    check = new TCheckBox(form);
    check->SetName("Check1");
    check->SetParent(form);
    other = new TCheckBox(form);
    other->SetName("Check2");
    other->SetParent(form);
    memo = new TMemo(form);
    memo->SetName("Memo1");
    memo->SetParent(form);
    menu = new TPopupMenu(form);
    menu->SetName("Menu1");
  }
  ~PropertyEditorTest() override { TComponent::Free(form); }

  // Gives the editor for one property of the selection, or null when no row has that name, which
  // is why callers check before use. The editor is moved out to the caller and the other rows are
  // dropped. It was given the fixture's designer, so it must not outlive the fixture.
  std::unique_ptr<TPropertyEditor> Row(const std::vector<TComponent*>& selection,
                                       const std::string& name) {
    for (auto& editor : GetComponentProperties(selection, &designer)) {
      if (editor->GetName() == name) return std::move(editor);
    }
    return nullptr;
  }
  // Collects the offered values in the order the editor hands them out, so comparisons also check
  // that order.
  static std::vector<std::string> Values(TPropertyEditor& editor) {
    std::vector<std::string> values;
    editor.GetValues([&](const std::string& v) { values.push_back(v); });
    return values;
  }
  // Finds a row one level down, such as "Style" below "Font". Each child editor arrives with its
  // ownership; those that don't match are freed when the callback returns. Null when there is no
  // such child.
  static std::unique_ptr<TPropertyEditor> Sub(TPropertyEditor& editor, const std::string& name) {
    std::unique_ptr<TPropertyEditor> found;
    editor.GetProperties([&](std::unique_ptr<TPropertyEditor> e) {
      if (e->GetName() == name) found = std::move(e);
    });
    return found;
  }

  THeadless& ui;
  TForm* form;
  TCheckBox* check;
  TCheckBox* other;
  TMemo* memo;
  TPopupMenu* menu;
  TCountingDesigner designer;
};

struct KindCase {
  const char* Property;
  TPropertyAttributes Attributes;
  const char* Value;
};

TEST_F(PropertyEditorTest, EachKindHasItsAttributesAndText) {
  // Gives two of the rows something to show: a reference appears as the name of the component it
  // points to, a number as its digits.
  check->SetPopupMenu(menu);
  check->SetWidth(97);
  const std::vector<KindCase> cases = {
      {"Checked", {paMultiSelect, paValueList, paSortList, paRevertable}, "False"},
      {"Caption", {paMultiSelect, paRevertable}, ""},
      {"Width", {paMultiSelect, paRevertable}, "97"},
      {"Cursor", {paMultiSelect, paRevertable, paValueList}, "crDefault"},
      {"Font", {paMultiSelect, paSubProperties, paReadOnly}, "(TFont)"},
      {"PopupMenu", {paMultiSelect, paValueList, paSortList, paRevertable}, "Menu1"},
      {"OnClick", {paMultiSelect, paValueList, paSortList, paRevertable}, ""},
  };
  for (const KindCase& c : cases) {
    std::unique_ptr<TPropertyEditor> row = Row({check}, c.Property);
    ASSERT_NE(row, nullptr) << c.Property;
    EXPECT_EQ(row->GetAttributes(), c.Attributes) << c.Property;
    EXPECT_EQ(row->GetValue(), c.Value) << c.Property;
  }
  std::unique_ptr<TPropertyEditor> lines = Row({memo}, "Lines");
  ASSERT_NE(lines, nullptr);
  // An object edited in a dialog is read-only as text: its row shows only the type in parentheses.
  EXPECT_EQ(lines->GetAttributes(), (TPropertyAttributes{paMultiSelect, paDialog, paReadOnly}));
  EXPECT_EQ(lines->GetValue(), "(TStrings)");
  std::unique_ptr<TPropertyEditor> bars = Row({memo}, "ScrollBars");
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(Values(*bars),
            (std::vector<std::string>{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}));
}

TEST_F(PropertyEditorTest, ASelectionOfTwoIsSetTogetherAndTheDesignerToldOnce) {
  std::unique_ptr<TPropertyEditor> row = Row({check, other}, "Checked");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Values(*row), (std::vector<std::string>{"False", "True"}));
  EXPECT_TRUE(row->AllEqual());
  // One call writes to both check boxes, yet the designer hears of a single change.
  row->SetValue("True");
  EXPECT_TRUE(check->Checked());
  EXPECT_TRUE(other->Checked());
  EXPECT_EQ(designer.Count, 1);
  // Set behind the editor's back: the row compares the live values, so it notices without being
  // built again.
  other->SetChecked(false);
  EXPECT_FALSE(row->AllEqual());
  // Edit steps to the next value.
  row->Edit();
  // The first check box stood at True, the last of the two values, so the step wraps round to
  // False.
  EXPECT_FALSE(check->Checked());
  // A text that is none of the offered values is an error and not a silent no.
  EXPECT_THROW(row->SetValue("perhaps"), EPropertyError);
}

TEST_F(PropertyEditorTest, OnlyWhatEverySelectedComponentHasIsShown) {
  std::vector<std::string> names;
  // Font is on both controls, while Checked belongs only to the check box and Lines only to the
  // memo, so just the first may appear.
  for (auto& editor : GetComponentProperties({check, memo}, &designer)) {
    names.push_back(editor->GetName());
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "Font"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Checked"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Lines"), names.end());
}

TEST_F(PropertyEditorTest, ASetIsEditedThroughItsElementsBelowASubObject) {
  std::unique_ptr<TPropertyEditor> font = Row({check, other}, "Font");
  ASSERT_NE(font, nullptr);
  // The set is reached in two steps, from the font to its style and from there to a single
  // element, which acts as a yes-or-no property of its own.
  std::unique_ptr<TPropertyEditor> style = Sub(*font, "Style");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetValue(), "[]");
  std::unique_ptr<TPropertyEditor> bold = Sub(*style, "fsBold");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->GetValue(), "False");
  bold->SetValue("True");
  EXPECT_TRUE(check->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(other->Font()->Style().Contains(fsBold));
  // The style row was made before the edit and still shows the new set, because the value is read
  // when asked for.
  EXPECT_EQ(style->GetValue(), "[fsBold]");
  std::unique_ptr<TPropertyEditor> size = Sub(*font, "Height");
  ASSERT_NE(size, nullptr);
  size->SetValue("-15");
  EXPECT_EQ(check->Font()->Height(), -15);
  // Two edits, the bold flag and the height, make two reports although each edit went to two check
  // boxes.
  EXPECT_EQ(designer.Count, 2);
}

TEST_F(PropertyEditorTest, AReferenceOffersTheComponentsOfItsClassOnTheForm) {
  // Created after Menu1 but named to sort ahead of it, so the expected list shows that values come
  // by name and not by creation.
  auto* second = new TPopupMenu(form);
  second->SetName("AMenu");
  std::unique_ptr<TPropertyEditor> row = Row({check}, "PopupMenu");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Values(*row), (std::vector<std::string>{"AMenu", "Menu1"}));
  row->SetValue("Menu1");
  EXPECT_EQ(check->PopupMenu(), menu);
}

TEST_F(PropertyEditorTest, AStringListIsEditedInItsDialog) {
  std::unique_ptr<TPropertyEditor> row = Row({memo}, "Lines");
  ASSERT_NE(row, nullptr);
  // Cancel goes first, while the memo is still empty: 0 lines then proves the typed text was
  // thrown away. OK follows and gives 2.
  for (bool ok : {false, true}) {
    // Queued before Edit is called, because the dialog is modal and Edit does not return until it
    // has closed.
    ui.QueueModalHandler([&](TCustomForm& dialog) {
      auto* lines = dynamic_cast<TMemo*>(dialog.FindComponent("Lines"));
      ASSERT_NE(lines, nullptr);
      TypeText(*lines, "one\ntwo");
      auto* button = dynamic_cast<TButton*>(dialog.FindComponent(ok ? "OkButton" : "CancelButton"));
      ASSERT_NE(button, nullptr);
      ClickControl(*button);
    });
    row->Edit();
    EXPECT_EQ(memo->Lines().Count(), ok ? 2 : 0) << ok;
  }
  // Only the confirmed dialog counts as a change.
  EXPECT_EQ(designer.Count, 1);
}

// Editors of the test's own, to see which registration wins.
class TFirstEditor : public TPropertyEditor {
 public:
  // The static local is built once and lives until the program ends, so each caller gets the same
  // object and a reference to it stays valid.
  static const TPropertyEditorClass& StaticClass() {
    static const TPropertyEditorClass cls{"TFirstEditor", []() -> std::unique_ptr<TPropertyEditor> {
                                            return std::make_unique<TFirstEditor>();
                                          }};
    return cls;
  }
  // Leaves out paMultiSelect, which is what makes the row vanish when two components are selected.
  TPropertyAttributes GetAttributes() override { return {paDialog}; }
};
class TSecondEditor : public TFirstEditor {
 public:
  // Hides the inherited function; without it, TSecondEditor::StaticClass() would hand out the
  // first editor's class.
  static const TPropertyEditorClass& StaticClass() {
    static const TPropertyEditorClass cls{
        "TSecondEditor",
        []() -> std::unique_ptr<TPropertyEditor> { return std::make_unique<TSecondEditor>(); }};
    return cls;
  }
};

// Registrations live outside the fixture, so ones left behind would change the editors that later
// tests get. They are dropped before the base destructor frees the form.
class EditorRegistryTest : public PropertyEditorTest {
 protected:
  // The test program's registrations go as a package's would.
  ~EditorRegistryTest() override { UnregisterModuleClasses(MainInstance()); }
  // The property must exist on the component, as the lookup result is dereferenced unchecked.
  const TPropertyEditorClass& EditorOf(TComponent& c, const std::string& name) {
    return GetPropertyEditorClass(*c.ClassType().FindProperty(name), c.ClassType());
  }
};

TEST_F(EditorRegistryTest, TheMostSpecificRegistrationWinsWhateverTheOrder) {
  const TTypeInfo& boolean = TTypeOf<bool>::Info();
  RegisterPropertyEditor(boolean, &TCheckBox::StaticClass(), "Checked",
                         TFirstEditor::StaticClass());
  // A null class and an empty name stand for any component and any property of the type.
  // Registered later, it still loses to the entry above that names both, and applies only to the
  // other boolean properties.
  RegisterPropertyEditor(boolean, nullptr, "", TSecondEditor::StaticClass());
  EXPECT_EQ(EditorOf(*check, "Checked").Name, "TFirstEditor");
  EXPECT_EQ(EditorOf(*check, "Enabled").Name, "TSecondEditor");
  EXPECT_EQ(EditorOf(*memo, "ReadOnly").Name, "TSecondEditor");
  // Of equal weight, the later one.
  RegisterPropertyEditor(boolean, &TCheckBox::StaticClass(), "Checked",
                         TSecondEditor::StaticClass());
  EXPECT_EQ(EditorOf(*check, "Checked").Name, "TSecondEditor");
  // Caption is a string, so no boolean registration touches it and the base editor remains.
  EXPECT_EQ(EditorOf(*check, "Caption").Name, "TPropertyEditor");
}

TEST_F(EditorRegistryTest, ARowWithoutMultiSelectGoesForTwoSelected) {
  RegisterPropertyEditor(TTypeOf<std::string>::Info(), &TCheckBox::StaticClass(), "Caption",
                         TFirstEditor::StaticClass());
  auto names = [&](const std::vector<TComponent*>& selection) {
    std::vector<std::string> n;
    for (auto& e : GetComponentProperties(selection, &designer)) n.push_back(e->GetName());
    return n;
  };
  const auto one = names({check});
  const auto two = names({check, other});
  EXPECT_NE(std::find(one.begin(), one.end(), "Caption"), one.end());
  EXPECT_EQ(std::find(two.begin(), two.end(), "Caption"), two.end());
  // Exactly one row is lost, so leaving out Caption does not disturb the others.
  EXPECT_EQ(one.size(), two.size() + 1);
}

TEST_F(EditorRegistryTest, AModuleTakesItsRegistrationsAlongWhenItGoes) {
  RegisterPropertyEditor(TTypeOf<bool>::Info(), nullptr, "", TFirstEditor::StaticClass());
  EXPECT_EQ(EditorOf(*check, "Checked").Name, "TFirstEditor");
  // Called by hand here to see the effect within the test; the fixture's destructor calls it once
  // more with nothing left to remove.
  UnregisterModuleClasses(MainInstance());
  EXPECT_EQ(EditorOf(*check, "Checked").Name, "TPropertyEditor");
}

}  // namespace
