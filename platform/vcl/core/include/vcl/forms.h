// Forms, the application object and the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/events.h"
#include "winapi/types.h"

enum TPosition { poDesigned, poDefault, poScreenCenter };
VCL_ENUM(TPosition, "poDesigned", "poDefault", "poScreenCenter")
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;

// A top-level window. Its Left and Top are screen coordinates.
class TCustomForm : public TWinControl {
  VCL_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }

  // Creates the window if needed, makes it visible and raises OnShow.
  void Show();
  void Hide() { SetVisible(false); }
  // Asks OnClose; a closed main form ends the application's Run.
  void Close();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

 protected:
  virtual void DoShow();
  void WndProc(TMessage& message) override;
  // Raises OnDestroy while the whole form is still alive (Free, or the
  // owner's destruction); a form deleted directly is past that point.
  void BeginDestroying() override;

 private:
  TPosition FPosition = poDesigned;
  bool FInDestructor = false;
};

class TForm : public TCustomForm {
  VCL_CLASS(TForm)
 public:
  using TCustomForm::TCustomForm;
};

// The form that control lies on (itself when it is one); nullptr if none.
TCustomForm* GetParentForm(TControl* control);

// Message box flags and answers, with the window system's values.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The buttons of a message box type, in order, and the default one.
std::vector<int> MessageBoxButtons(UINT flags);
int MessageBoxDefaultButton(UINT flags);

class TApplication : public TComponent {
  VCL_CLASS(TApplication)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  // Creates a form owned by the application; the first becomes MainForm.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
  }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* form) { FMainForm = form; }
  // Shows the main form and runs the event loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Runs the pending events (first the hook, if set).
  void ProcessMessages();
  // Tests set it to run code where the application dispatches its events.
  std::function<void()> ProcessMessagesHook;

  // A modal message box owned by the main form's window.
  int MessageBox(const std::string& text, const std::string& caption, UINT flags = MB_OK);
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FTitle = "Nestora";
};

class TScreen : public TComponent {
  VCL_CLASS(TScreen)
 public:
  using TComponent::TComponent;
  TCursor Cursor() const { return FCursor; }
  // Shown by the back end at once (the hourglass during long work).
  void SetCursor(TCursor value);

 private:
  TCursor FCursor = crDefault;
};

extern TApplication* const Application;
extern TScreen* const Screen;

// A message box with one OK button and the application's title.
void ShowMessage(const std::string& message);
