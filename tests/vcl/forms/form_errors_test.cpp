/*
 * Feeds faulty form descriptions to the reader and checks that each stops with an EReadError
 * giving the line and the reason, with the form left empty. The cases sit in one table and the
 * test runs once per row, so a new fault needs only a new row. Most rows put their fault into a
 * small valid form built from Head and Tail. A text is read into an existing form first and then,
 * if it opens with the expected root, through creation from the class.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "form_fixture.h"
#include "vcl/form_reader.h"
#include "vcl/headless.h"

namespace {

// Line counts from 1 over the whole text. Says is only a part of the expected message, and What
// also becomes the name of the test.
struct BadDescription {
  const char* What;
  std::string Text;
  int Line;
  const char* Says;
};

std::string Nested(int depth) {
  std::string text = "object F: TTestForm\n";
  for (int i = 0; i < depth; ++i) text += "object TBox\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text + "end\n";
}

const std::string Head = "object F: TTestForm\n  object B: TBox\n";
const std::string Tail = "  end\n  object Menu1: TPopupMenu\n  end\nend\n";

const BadDescription BadDescriptions[] = {
    {"unknown class", "object F: TTestForm\n  object B: TNoSuch\n  end\nend\n", 2,
     "Class TNoSuch not found"},
    {"unknown property", Head + "    Count = 1\n    Colour = 3\n" + Tail, 4, "no property Colour"},
    {"unknown sub-property", Head + "    Font.Colour = clBlack\n" + Tail, 3,
     "TBox has no property Font.Colour"},
    {"a path through a plain value", Head + "    Count.Low = 1\n" + Tail, 3, "no property Low"},
    {"string for an integer", Head + "    Count = '1'\n" + Tail, 3, "needs a number"},
    {"number for a boolean", Head + "    Active = 1\n" + Tail, 3, "True or False"},
    {"unknown boolean", Head + "    Active = Yes\n" + Tail, 3, "not a value of Active"},
    {"unknown enumeration value", Head + "    Shape = shOval\n" + Tail, 3, "not a value of Shape"},
    {"unknown set element", Head + "    Flags = [flBold, flNope]\n" + Tail, 3, "\"flNope\""},
    {"name for a set", Head + "    Flags = flBold\n" + Tail, 3, "needs a set"},
    {"list for a string", Head + "    Caption = ('a')\n" + Tail, 3, "needs a string"},
    {"string for a list", Head + "    Lines.Strings = 'a'\n" + Tail, 3, "needs a list"},
    {"a value for an object", Head + "    Font = 'Arial'\n" + Tail, 3, "is an object"},
    {"unknown identifier for an integer", Head + "    Count = lots\n" + Tail, 3, "\"lots\""},
    {"number out of range", Head + "    Count = 2147483648\n" + Tail, 3, "out of range"},
    {"unknown handler", Head + "    OnClick = NoSuchClick\n" + Tail, 3,
     "no handler named NoSuchClick"},
    {"handler of another signature", Head + "    OnClick = KeyHandler\n" + Tail, 3, "does not fit"},
    {"reference to no component", Head + "    Partner = Nobody\n" + Tail, 3,
     "No component named Nobody"},
    {"reference to a component of another class", Head + "    Partner = Menu1\n" + Tail, 3,
     "needs a TBox"},
    {"missing end", "object F: TTestForm\n  object B: TBox\n  end\n", 4, "Expected 'end'"},
    {"property after an object", Head + "  end\n  Caption = 'late'\nend\n", 4, "Expected 'end'"},
    {"trailing garbage", "object F: TTestForm\nend\nend\n", 3, "Expected the end of the text"},
    {"two properties on a line", Head + "    Count = 1 Active = True\n" + Tail, 3,
     "end of the line"},
    {"unterminated string", Head + "    Caption = 'open\n" + Tail, 3, "Unterminated string"},
    {"bad character", Head + "    Count = @\n" + Tail, 3, "Unexpected character '@'"},
    {"character code out of range", Head + "    Caption = #256\n" + Tail, 3, "out of range"},
    {"missing equals sign", Head + "    Count 1\n" + Tail, 3, "Expected '='"},
    {"duplicate name", Head + "  end\n  object B: TBox\n  end\nend\n", 4, "already exists"},
    {"description of another class", "object F: TBox\nend\n", 1, "not of a TTestForm"},
    {"control in a menu",
     "object F: TTestForm\n  object M: TPopupMenu\n    object B: TBox\n"
     "    end\n  end\nend\n",
     3, "needs a windowed control"},
    {"menu item in a control", Head + "    object I: TMenuItem\n    end\n" + Tail, 3,
     "belongs in a menu"},
    {"menu in a control", Head + "    object M: TPopupMenu\n    end\n" + Tail, 3,
     "directly in the form"},
    {"no text at all", "", 1, "Expected 'object'"},
    {"too deeply nested", Nested(200), 65, "nested too deeply"},
};

class BadFormDescription : public ::testing::TestWithParam<BadDescription> {
 protected:
  void SetUp() override {
    // Back end and classes must be ready before the read, or every row would stop at its first
    // unregistered class.
    InstallHeadless();
    RegisterTestClasses();
  }
};

TEST_P(BadFormDescription, StopsTheReadAtItsLineAndLeavesNothingBehind) {
  const BadDescription& bad = GetParam();
  TTestForm form(nullptr);
  try {
    ReadComponentText(form, bad.Text);
    // FAIL returns from the test, so the checks below run only after an EReadError.
    FAIL() << "read without error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Line(), bad.Line) << e.Message;
    EXPECT_NE(e.Message.find("Line " + std::to_string(bad.Line) + ": "), std::string::npos);
    EXPECT_NE(e.Message.find(bad.Says), std::string::npos) << e.Message;
  }
  // In most rows B already exists when the fault is met, so it has to be removed again. Empty
  // states show that csLoading and csReading were taken back, and loaded at 0 that Loaded did not
  // run on a half-read form.
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_TRUE(form.ComponentState().Empty());
  EXPECT_EQ(form.loaded, 0);

  // Made from its class, the root goes too (LeakSanitizer sees the rest).
  if (bad.Text.rfind("object F: TTestForm", 0) != 0) return;  // a TBox root is fine there
  // The owner starts empty, so a component counted after the throw would be a root left behind.
  TComponent owner(nullptr);
  EXPECT_THROW(CreateComponentFromText(bad.Text, &owner), EReadError);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BadFormDescription, ::testing::ValuesIn(BadDescriptions),
                         [](const auto& param_info) {
                           // GoogleTest wants unique names of letters, digits and underscores:
                           // "string for an integer" becomes string_for_an_integer. Two What texts
                           // that differ only in punctuation would clash.
                           std::string name;
                           for (char c : std::string(param_info.param.What)) {
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
