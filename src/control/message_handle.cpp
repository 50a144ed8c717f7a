/*
 * Picks the window that owns the shell's dialogs: the control stores it when its own window is
 * made, and GetMessageHandle gives it out only while FShowMessages is on, nil otherwise.
 */
#include "control/nestora.h"
#include "vcl/forms.h"

void TNestora::SetShowMessages(bool value) {
  // The next shell call uses the new owner window.
  FShowMessages = value;
}

void TNestora::RetrieveMessageHandle() {
  // The walk starts at the control and goes outwards, so the nearest form wins.
  for (TControl* c = this; c != nullptr; c = c->Parent()) {
    if (auto* form = dynamic_cast<TCustomForm*>(c)) {
      FMessageWnd = form->Handle();
      return;
    }
  }
  if (HandleAllocated()) {
    FMessageWnd = Handle();
  } else if (Parent() != nullptr && Parent()->HandleAllocated()) {
    FMessageWnd = Parent()->Handle();
  } else if (Application->MainForm() != nullptr && Application->MainForm()->HandleAllocated()) {
    FMessageWnd = Application->MainForm()->Handle();
  } else {
    throw EShellInitError("Impossible to get a valid Windowhandle");
  }
}

HWND TNestora::GetMessageHandle() const { return FShowMessages ? FMessageWnd : nullptr; }
