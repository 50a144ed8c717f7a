/*
 * Reads valid form descriptions and checks the component tree that results: ownership and parents,
 * property values, references, handlers and the order of loading. Several tests share one nested
 * description, read into the fixture's form, and then look components up by name. The rest use
 * short texts of their own for strings, the byte order mark, letter case, creation of the root and
 * extreme numbers. What the boxes record about their states shows when the reader sets values and
 * when it calls Loaded.
 */
#include "vcl/form_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "vcl/ext_ctrls.h"

namespace {

class FormReading : public TestFormTest {
 protected:
  // Gives null both for an unknown name and for a component of another class, so a wrong type
  // shows up as a failed lookup.
  template <class T>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(form->FindComponent(name));
  }
};

// Outer refers to Inner and Menu1 ahead of their declarations, and Inner refers back to Outer, so
// the references form a circle. One box has no name, and the menu items nest two deep.
const char* const NestedForm = R"(object Form1: TTestForm
  Left = 10
  Caption = 'Main'
  OnShow = FormShow
  object Outer: TBox
    Shape = shRound
    Partner = Inner
    PopupMenu = Menu1
    object Inner: TBox
      Flags = [flBold, flFast]
      Partner = Outer
      OnClick = BoxClick
      object TBox
        Count = 7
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

TEST_F(FormReading, NestedObjectsBecomeOwnedComponentsInTheirParents) {
  ReadComponentText(*form, NestedForm);
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Left(), 10);
  EXPECT_EQ(form->Caption(), "Main");
  auto* outer = Find<TBox>("Outer");
  auto* inner = Find<TBox>("Inner");
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(outer->Parent(), form.get());
  EXPECT_EQ(inner->Parent(), outer);
  ASSERT_EQ(inner->ControlCount(), 1);
  // FindComponent has no name to go by here, so the box is reached through its parent's controls.
  auto* unnamed = dynamic_cast<TBox*>(inner->Controls(0));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->Owner(), form.get());  // everything belongs to the form
  EXPECT_EQ(unnamed->Count(), 7);
  EXPECT_EQ(outer->Shape(), shRound);
  EXPECT_EQ(inner->Flags(), (TFlags{flBold, flFast}));

  auto* menu = Find<TPopupMenu>("Menu1");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), "First");
  ASSERT_EQ(menu->Items()->Items(1)->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(1)->Items(0), Find<TMenuItem>("Deeper"));
  // Outer, Inner, the unnamed box, Menu1, First, Second and Deeper make seven: nested menu items
  // belong to the form as well.
  EXPECT_EQ(form->ComponentCount(), 7);
}

TEST_F(FormReading, ReferencesResolveWhateverTheOrder) {
  ReadComponentText(*form, NestedForm);
  auto* outer = Find<TBox>("Outer");
  auto* inner = Find<TBox>("Inner");
  // Outer names Inner and the menu before they exist; Inner names Outer after.
  EXPECT_EQ(outer->Partner(), inner);
  // This direction could be resolved at once, while the other has to wait until Inner has been
  // made.
  EXPECT_EQ(inner->Partner(), outer);
  EXPECT_EQ(outer->PopupMenu(), Find<TPopupMenu>("Menu1"));
}

TEST_F(FormReading, HandlersAreBoundToTheFormByName) {
  ReadComponentText(*form, NestedForm);
  auto* inner = Find<TBox>("Inner");
  EXPECT_EQ(inner->OnClick.Name(), "BoxClick");
  inner->OnClick(inner);
  Find<TMenuItem>("First")->Click();
  // Both senders arrive in one list, in the order of the calls, which shows that box and menu item
  // are bound to the same form.
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{inner, Find<TMenuItem>("First")}));
  form->OnShow(form.get());
  EXPECT_EQ(form->shows, 1);
  // The description gives Outer no OnClick, and it does not take over the one of its child.
  EXPECT_FALSE(Find<TBox>("Outer")->OnClick.Assigned());
}

TEST_F(FormReading, SettersSeeLoadingAndReadingAndLoadedRunsOnceEach) {
  std::vector<std::string> order;
  // Recording is on only for this read and is switched off before the local vector goes out of
  // scope.
  TBox::loadOrder = &order;
  ReadComponentText(*form, NestedForm);
  TBox::loadOrder = nullptr;

  auto* outer = Find<TBox>("Outer");
  auto* inner = Find<TBox>("Inner");
  // References too are set while the states hold.
  EXPECT_EQ(outer->log, (std::vector<std::string>{"Shape:LR", "Partner:LR"}));
  // Only SetShape and SetPartner write to the log, so Flags leaves no entry here, nor does
  // PopupMenu for Outer.
  EXPECT_EQ(inner->log, (std::vector<std::string>{"Partner:LR"}));
  for (TBox* box : {outer, inner}) {
    EXPECT_EQ(box->loaded, 1);
    // On entry to Loaded the reading is over but the loading is not: csReading is gone, csLoading
    // still set.
    EXPECT_TRUE(box->stateAtLoaded.Contains(csLoading));
    EXPECT_FALSE(box->stateAtLoaded.Contains(csReading));
  }
  EXPECT_EQ(form->loaded, 1);
  // The form comes first, then the boxes in the order of the description. The empty string is the
  // unnamed box; menus and their items do not record.
  EXPECT_EQ(order, (std::vector<std::string>{"Form1", "Outer", "Inner", ""}));
  for (int i = 0; i < form->ComponentCount(); ++i) {
    EXPECT_TRUE(form->Components(i)->ComponentState().Empty()) << i;
  }
  EXPECT_TRUE(form->ComponentState().Empty());
}

TEST_F(FormReading, StringsKeepQuotesControlBytesAndUtf8) {
  ReadComponentText(*form,
                    "object F: TTestForm\n"
                    "  Caption = 'It''s'#9'a'#13#10'test: \xC3\xA4'\n"
                    "  object B: TBox\n"
                    "    Lines.Strings = (\n"
                    "      'one'\n"
                    "      ''\n"
                    "      'thr''ee')\n"
                    "  end\n"
                    "end\n");
  // A doubled quote inside a string is one quote, #9 is a tab and #13#10 a line break. Adjacent
  // pieces join without a gap, and the two UTF-8 bytes pass through unchanged.
  EXPECT_EQ(form->Caption(), "It's\ta\r\ntest: \xC3\xA4");
  const TStringList& lines = Find<TBox>("B")->Lines();
  ASSERT_EQ(lines.Count(), 3);
  // An empty string in the list is an entry of its own, so the count is 3 and not 2.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "thr'ee");
}

// Only at the very start: elsewhere the mark is a stray character.
TEST_F(FormReading, AByteOrderMarkMayOpenTheDescription) {
  ReadComponentText(*form, "\xEF\xBB\xBFobject F: TTestForm\n  Caption = 'x'\nend\n");
  EXPECT_EQ(form->Caption(), "x");
  EXPECT_THROW(ReadComponentText(*form, "object F: TTestForm\n\xEF\xBB\xBF  Caption = 'y'\nend\n"),
               EReadError);
}

TEST_F(FormReading, NamesKeywordsAndValuesIgnoreCase) {
  ReadComponentText(*form,
                    "OBJECT f: ttestform\n"
                    "  object b: tbox\n"
                    "    shape = SHSTAR\n"
                    "    active = true\n"
                    "    onclick = boxclick\n"
                    "  END\n"
                    "end\n");
  // The description declares the name as b, so the lookup by name ignores case as well.
  auto* box = Find<TBox>("B");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Shape(), shStar);
  EXPECT_TRUE(box->Active());
  EXPECT_TRUE(box->OnClick.Assigned());
}

TEST_F(FormReading, CreatesTheRootFromItsRegisteredClass) {
  TComponent owner(nullptr);
  // The root belongs to the owner passed in, which deletes it at the end of the test, so nothing
  // is freed here.
  TComponent* root = CreateComponentFromText("object Made: TTestForm\n  Width = 99\nend\n", &owner);
  auto* made = dynamic_cast<TTestForm*>(root);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(made->Width(), 99);
  EXPECT_EQ(made->loaded, 1);
}

}  // namespace

namespace {

// A description may hold any 32-bit number: bounds and fonts stay within
// what their arithmetic can take (UBSan watches the sums).
TEST_F(FormReading, ExtremeNumbersStayWithinTheirArithmetic) {
  // 2147483647 and -2147483648 are the ends of the signed 32-bit range: adding to the first or
  // negating the second overflows. Each object leads such a number into a different sum.
  ReadComponentText(*form,
                    "object F: TTestForm\n"
                    "  object A: TBox\n    Height = 2147483647\n    Align = alTop\n  end\n"
                    "  object B: TBox\n    Height = 2147483647\n    Align = alTop\n  end\n"
                    "  object C: TBox\n    Left = 2147483647\n    Width = -2147483648\n"
                    "    Align = alRight\n  end\n"
                    "  object D: TLabel\n    Caption = 'x'\n    Font.Height = -2147483648\n  end\n"
                    "  object E: TLabel\n    Caption = 'y'\n    Font.Size = 2147483647\n  end\n"
                    "  object G: TPanel\n    BorderWidth = 2147483647\n"
                    "    object H: TPanel\n      Align = alClient\n    end\n  end\n"
                    "end\n");
  auto* a = Find<TBox>("A");
  auto* b = Find<TBox>("B");
  EXPECT_EQ(a->Top(), 0);
  // B lies directly under A, so its lower edge is the sum of two heights. Two heights of
  // 2147483647 would overflow it, so they have to be limited before.
  EXPECT_EQ(b->Top(), a->Height());
  // The description asks for a negative width, which must not survive as one.
  EXPECT_GE(Find<TBox>("C")->Width(), 0);
  // A negative font height is normally negated to get the character size, which this value does
  // not allow in 32 bits; the label must still get a positive height.
  EXPECT_GT(Find<TLabel>("D")->Height(), 0);
  EXPECT_GT(Find<TLabel>("E")->Height(), 0);
  // The border is taken off on both sides, so the room for H would turn negative without a limit.
  EXPECT_GE(Find<TPanel>("H")->Width(), 0);
}

}  // namespace
