// Forms, the application object and the screen.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/events.h"
#include "vcl/vcl_api.h"
#include "winapi/types.h"
#include "winapi/window_services.h"

NESTORA_VCL_API_BEGIN

enum TPosition { poDesigned, poDefault, poScreenCenter };
VCL_ENUM(TPosition, "poDesigned", "poDefault", "poScreenCenter")
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;

// Raised for a call the object's state does not allow.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// What ends a modal form; the values of the message box answers.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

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
  // Asks OnClose; a closed main form ends the application's Run. A modal
  // form is closed by setting its ModalResult to mrCancel.
  void Close();

  // Shows the form and runs the event loop until its ModalResult is set (a
  // button's ModalResult, Close, the close box), then hides it and returns
  // the result. OnClose may refuse with caNone; the loop then goes on.
  TModalResult ShowModal();
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  // The frame: bsSizeable (the default) or bsDialog, which is not
  // resizable; bsNone and bsSingle as for controls.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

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
  // The modal loop's end: a result is set and OnClose lets the form go.
  bool ModalEnded();

  TPosition FPosition = poDesigned;
  bool FInDestructor = false;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
  TBorderStyle FBorderStyle = bsSizeable;
};

class TForm : public TCustomForm {
  VCL_CLASS(TForm)
 public:
  using TCustomForm::TCustomForm;
};

// The form that control lies on (itself when it is one); nullptr if none.
TCustomForm* GetParentForm(TControl* control);

// Message box flags, answers and buttons: winapi/window_services.h.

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

  // What the event dispatch does with an exception a handler let out:
  // shows its message in a stop box and lets the program run on.
  void HandleException(const std::exception& e);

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

// Runs code for the event dispatch of a back end: an exception it lets
// out goes to Application->HandleException, never to the event loop.
void DispatchGuarded(const std::function<void()>& code);

// A message box with one OK button and the application's title.
void ShowMessage(const std::string& message);

NESTORA_VCL_API_END
