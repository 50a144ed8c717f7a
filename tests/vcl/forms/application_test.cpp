#include <gtest/gtest.h>

#include "form_fixture.h"
#include "vcl/form_reader.h"
#include "vcl/headless.h"

namespace {

// A form made from its stored layout, as a program's main form is.
class TLayoutForm : public TTestForm {
 public:
  explicit TLayoutForm(TComponent* AOwner) : TTestForm(AOwner) {
    ReadComponentText(*this,
                      "object MainWindow: TTestForm\n"
                      "  Caption = 'Main'\n"
                      "  OnShow = FormShow\n"
                      "  object Quit: TBox\n"
                      "    OnClick = BoxClick\n"
                      "  end\n"
                      "end\n");
  }
};

TEST(Application, CreateFormReadsTheLayoutAndRunShowsTheMainFormUntilItCloses) {
  THeadless& headless = InstallHeadless();
  RegisterTestClasses();
  ASSERT_EQ(Application->MainForm(), nullptr);
  Application->Initialize();
  TLayoutForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_EQ(form->Owner(), Application);
  EXPECT_EQ(form->Name(), "MainWindow");
  EXPECT_EQ(form->loaded, 1);
  EXPECT_NE(form->FindComponent("Quit"), nullptr);

  // Closing the window, as the close box does, ends the loop.
  headless.Post([&] { SendMessage(form->Handle(), WM_CLOSE, 0, 0); });
  headless.Post([] { FAIL() << "the loop ran on after the main form closed"; });
  Application->Run();
  EXPECT_EQ(form->shows, 1);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Visible());

  TComponent::Free(form);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace

namespace {

// A handler that lets an exception out of the window system's dispatch:
// the application shows it in a stop box and the program goes on.
TEST(Application, AnExceptionOfAHandlerIsShownAndTheDispatchGoesOn) {
  THeadless& headless = InstallHeadless();
  headless.Reset();
  TForm form(nullptr);
  int keys = 0;
  form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    ++keys;
    if (key == VK_F2) throw Exception("The name is taken");
  };
  EXPECT_NO_THROW(SendMessage(form.Handle(), WM_KEYDOWN, VK_F2, 0));
  ASSERT_EQ(headless.MessageBoxes().size(), 1u);
  EXPECT_EQ(headless.MessageBoxes()[0].Text, "The name is taken");
  EXPECT_EQ(headless.MessageBoxes()[0].Flags, MB_OK | MB_ICONSTOP);

  SendMessage(form.Handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(headless.MessageBoxes().size(), 1u);

  // Perform is the control's own call: there the exception reaches the caller.
  EXPECT_THROW(form.Perform(WM_KEYDOWN, VK_F2, 0), Exception);
}

}  // namespace
