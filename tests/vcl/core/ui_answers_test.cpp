/*
 * Plays the user for menus, message boxes, the screen cursor, posted events and form lifetime,
 * using the headless back end. A test first queues the answers it wants, then makes the call that
 * would wait for a person, and last reads what the back end recorded about it. When nothing is
 * queued, a menu counts as dismissed and a message box gives its default button. The UiTest
 * fixture checks after each test that the queued answers were used up and that the menus made were
 * destroyed again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/menus.h"
#include "winapi/menu.h"

namespace {

using Strings = std::vector<std::string>;

class UiTest : public ::testing::Test {
 protected:
  // Takes the count of live menus as a baseline before the test body runs, so the destructor
  // compares against it and not against zero.
  UiTest() : ui(InstallHeadless()), menusBefore(MenusAlive()) {}
  ~UiTest() override {
    // Runs after the test body has returned, when forms on its stack are gone, so menus they owned
    // are no longer counted.
    EXPECT_EQ(MenusAlive(), menusBefore);
    // Application outlives the test, while a hook may hold references to the test's locals; left
    // in place it would be called with those gone.
    Application->ProcessMessagesHook = nullptr;
    EXPECT_FALSE(ui.AnswersPending()) << "an answer was queued but never asked for";
  }
  THeadless& ui;
  int menusBefore;
};

// Gives "New Item" (199), "Open" (5) and a separator, in that order, because the insert at
// position 0 goes ahead of the two appended entries. The caller must destroy the menu, or the
// fixture's count fails.
HMENU SampleMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 5, "Open");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 199, "New Item");
  return menu;
}

TEST_F(UiTest, APopupMenuReturnsTheQueuedCommandAndIsRecorded) {
  HMENU menu = SampleMenu();
  // Answers are used in the order queued, one for each menu shown: the first names a command, the
  // second a text that is looked up in the menu and gives 199.
  ui.QueueMenuCommand(5);
  ui.QueueMenuItem("New Item");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 30, 40, 0, nullptr, nullptr), 5);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 199);
  // Nothing queued: the user dismisses the menu.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  DestroyMenu(menu);

  // An ASSERT, because the lines below index the list. The dismissed menu is recorded too, hence
  // three.
  ASSERT_EQ(ui.MenusShown().size(), 3u);
  const auto& first = ui.MenusShown()[0];
  // The separator keeps its place as an empty text.
  EXPECT_EQ(first.Texts, (Strings{"New Item", "Open", ""}));
  EXPECT_EQ(first.Commands[0], 199u);
  EXPECT_EQ(first.X, 30);
  EXPECT_EQ(first.Y, 40);
  EXPECT_EQ(first.Flags, TPM_RETURNCMD | TPM_RIGHTBUTTON);
}

TEST_F(UiTest, AnItemTextTheMenuDoesNotHaveDismissesIt) {
  HMENU menu = SampleMenu();
  // An answer that matches no item is still used up; otherwise the fixture would report it as
  // pending.
  ui.QueueMenuItem("Delete");
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  DestroyMenu(menu);
}

// Takes WM_COMMAND the way a form does.
class TCommandTarget : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<WPARAM> commands;
  // Notes the command before passing the message on, so the base class still handles it.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_COMMAND) commands.push_back(m.WParam);
    TWinControl::WndProc(m);
  }
};

TEST_F(UiTest, WithoutReturnCmdTheChoiceArrivesAsWmCommand) {
  TCommandTarget target(nullptr);
  HMENU menu = SampleMenu();
  ui.QueueMenuCommand(5);
  // Without TPM_RETURNCMD the result only says whether something was chosen. The command itself
  // goes to the window as a message; the second, dismissed call sends none, so the list ends with
  // a single 5.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 0, 0, 0, target.Handle(), nullptr), TRUE);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 0, 0, 0, target.Handle(), nullptr), FALSE);
  DestroyMenu(menu);
  EXPECT_EQ(target.commands, (std::vector<WPARAM>{5}));
}

TEST_F(UiTest, APopupMenuComponentRunsTheChosenItem) {
  TForm form(nullptr);
  auto* popup = new TPopupMenu(&form);
  Strings clicked;
  for (const char* caption : {"Popupentry 1", "Popupentry 2"}) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    // The caption is captured by value because the loop variable is gone when the handler runs;
    // the list is captured by reference so both items write to the same one.
    item->OnClick = [&clicked, caption](TObject*) { clicked.push_back(caption); };
    popup->Items()->Add(item);
  }
  ui.QueueMenuItem("Popupentry 2");
  popup->Popup(10, 20);
  popup->Popup(10, 20);  // dismissed
  EXPECT_EQ(clicked, (Strings{"Popupentry 2"}));
  ASSERT_EQ(ui.MenusShown().size(), 2u);
  EXPECT_EQ(ui.MenusShown()[0].Texts, (Strings{"Popupentry 1", "Popupentry 2"}));
}

TEST_F(UiTest, AControlShowsItsPopupMenuForARequest) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 300);
  auto* popup = new TPopupMenu(&form);
  auto* item = new TMenuItem(&form);
  item->SetCaption("Only");
  popup->Items()->Add(item);
  auto* control = new TWinControl(&form);
  control->SetParent(&form);
  control->SetBounds(0, 0, 50, 40);
  control->SetPopupMenu(popup);
  // A position of -1, -1 is how Windows marks a request made from the keyboard. The menu then
  // opens at the control's middle: 100 + 50 / 2 = 125 across and 100 + 40 / 2 = 120 down.
  control->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  ASSERT_EQ(ui.MenusShown().size(), 1u);
  EXPECT_EQ(ui.MenusShown()[0].X, 125);  // the control's middle on the screen
  EXPECT_EQ(ui.MenusShown()[0].Y, 120);

  TComponent::Free(popup);  // the control's reference must not dangle
  EXPECT_EQ(control->PopupMenu(), nullptr);
  control->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  // Still one: with its menu gone, the control shows nothing for the second request.
  EXPECT_EQ(ui.MenusShown().size(), 1u);
}

struct BoxCase {
  const char* name;
  UINT flags;
  int defaultAnswer;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxDefaults : public UiTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxDefaults, WithoutAnAnswerTheDefaultButtonIsPressed) {
  EXPECT_EQ(Application->MessageBox("text", "caption", GetParam().flags), GetParam().defaultAnswer);
}

// The MB_DEFBUTTON flags choose which button counts as pressed. In the last case the third button
// is asked for where only Yes and No exist, and the choice falls back to the first, IDYES.
INSTANTIATE_TEST_SUITE_P(
    Ui, MessageBoxDefaults,
    ::testing::Values(BoxCase{"Ok", MB_OK, IDOK},
                      BoxCase{"OkCancelSecond", MB_OKCANCEL | MB_ICONHAND | MB_DEFBUTTON2,
                              IDCANCEL},
                      BoxCase{"YesNo", MB_YESNO | MB_ICONQUESTION, IDYES},
                      BoxCase{"YesNoCancelThird", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                      BoxCase{"BeyondTheButtons", MB_YESNO | MB_DEFBUTTON3, IDYES}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiTest, MessageBoxesTakeQueuedAnswersAndAreRecorded) {
  ui.QueueMessageBoxAnswer(IDOK);
  EXPECT_EQ(Application->MessageBox("Known\rBug", "Known Bug", 0x111), IDOK);
  // The one queued answer is already used, so this box closes with its default; it is recorded
  // like any other, with plain MB_OK flags.
  ShowMessage("New Item");
  ASSERT_EQ(ui.MessageBoxes().size(), 2u);
  EXPECT_EQ(ui.MessageBoxes()[0].Text, "Known\rBug");
  EXPECT_EQ(ui.MessageBoxes()[0].Caption, "Known Bug");
  EXPECT_EQ(ui.MessageBoxes()[0].Flags, 0x111u);
  EXPECT_EQ(ui.MessageBoxes()[1].Text, "New Item");
  EXPECT_EQ(ui.MessageBoxes()[1].Flags, MB_OK);
}

TEST_F(UiTest, TheScreenCursorReachesTheBackEnd) {
  const TCursor before = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  Screen->SetCursor(crHourGlass);  // unchanged: not told again
  // Puts the shared Screen object back as it was. Three calls make only two entries, as the
  // repeated cursor is dropped.
  Screen->SetCursor(before);
  EXPECT_EQ(ui.Cursors(), (std::vector<TCursor>{crHourGlass, before}));
  EXPECT_EQ(ui.ScreenCursor(), before);
}

TEST_F(UiTest, ProcessMessagesRunsTheHookAndWhatWasWaiting) {
  Strings log;
  Application->ProcessMessagesHook = [&] { log.push_back("hook"); };
  // The inner post happens while the first round is running, and must not join it: the first call
  // logs "hook" and "event", the second "hook" and "later". Otherwise an event that posts itself
  // again would keep ProcessMessages from returning.
  ui.Post([&] {
    log.push_back("event");
    ui.Post([&] { log.push_back("later"); });  // waits for the next round
  });
  Application->ProcessMessages();
  EXPECT_EQ(log, (Strings{"hook", "event"}));
  Application->ProcessMessages();
  EXPECT_EQ(log, (Strings{"hook", "event", "hook", "later"}));
  EXPECT_EQ(ui.ProcessMessagesCalls(), 2);
}

class TShownForm : public TForm {
 public:
  using TForm::TForm;
  int shown = 0;

 protected:
  void DoShow() override {
    ++shown;
    TForm::DoShow();
  }
};

TEST_F(UiTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  TShownForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(Application->MainForm(), form);
  // Both events are queued before Run starts, since Run returns only when the application ends.
  // The first closes the main form, and the second must then not run although it was already
  // waiting.
  ui.Post([&] { form->Close(); });
  ui.Post([&] { ADD_FAILURE() << "ran after the main form closed"; });
  Application->Run();
  EXPECT_EQ(form->shown, 1);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Visible());
  // Closing only hid the form; it is freed here, which also clears Application's pointer to it.
  TComponent::Free(form);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// A form whose OnDestroy handler reads the derived form's own state.
class TCountingForm : public TForm {
 public:
  explicit TCountingForm(TComponent* owner) : TForm(owner) {
    // The handler uses log and label, which belong to this class. It therefore has to fire before
    // destruction reaches the TForm part, when both members would already be gone.
    OnDestroy = TNotifyEvent(this, &TCountingForm::FormDestroy);
  }
  void FormDestroy(TObject*) { log->push_back(label); }
  Strings* log = nullptr;
  std::string label = "destroyed";
};

TEST_F(UiTest, OnDestroyRunsWhileTheFormIsWhole) {
  Strings log;
  auto* owner = new TComponent(nullptr);
  auto* owned = new TCountingForm(owner);
  owned->log = &log;
  owned->label = "owned";
  auto* freed = new TCountingForm(nullptr);
  freed->log = &log;
  // Covers both ways a form can go: freed directly, which logs the default label "destroyed", and
  // then freed through its owner, which logs "owned".
  TComponent::Free(freed);
  TComponent::Free(owner);
  EXPECT_EQ(log, (Strings{"destroyed", "owned"}));
}

}  // namespace
