/*
 * Makes the process-wide application and screen objects and passes their work on to the widget
 * back end. Run shows the main form and then hands control to the back end's loop, which Terminate
 * asks to quit. Exceptions caught by DispatchGuarded end in HandleException, shown through the
 * same MessageBox that ShowMessage uses.
 */
#include "vcl/forms.h"
#include "vcl/peer.h"

// Made once and never destroyed: forms owned by the application may still
// be alive when static objects go at exit.
TApplication* const Application = new TApplication(nullptr);
TScreen* const Screen = new TScreen(nullptr);

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TApplication>("TApplication", &TComponent::StaticClass(), [](auto&) {});
  return info;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() { BeginDestroying(); }

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A main form that goes away is forgotten here, or Run and MessageBox would reach through a
  // dangling pointer.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
  FTerminated = false;
  if (FMainForm) FMainForm->Show();
  // Showing the form can run code that calls Terminate; the loop is then not entered at all.
  if (!FTerminated) BackEnd().Run();
}

void TApplication::Terminate() {
  FTerminated = true;
  // CurrentBackEnd, unlike BackEnd, does not make a back end just to stop it.
  if (TBackEnd* backEnd = CurrentBackEnd()) backEnd->Quit();
}

void TApplication::ProcessMessages() {
  if (ProcessMessagesHook) ProcessMessagesHook();
  BackEnd().ProcessMessages();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  HWND owner = nullptr;
  if (FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->Handle();
  return BackEnd().MessageBox(owner, text, caption, flags);
}

void TApplication::HandleException(const std::exception& e) {
  MessageBox(e.what(), FTitle, MB_OK | MB_ICONSTOP);
}

void DispatchGuarded(const std::function<void()>& code) {
  try {
    code();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TScreen>("TScreen", &TComponent::StaticClass(), [](auto&) {});
  return info;
}

void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  BackEnd().SetCursor(value);
}

void ShowMessage(const std::string& message) {
  Application->MessageBox(message, Application->Title(), MB_OK);
}
