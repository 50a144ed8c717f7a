// Modal forms: ShowModal's loop and the dialog frame.
#include "vcl/forms.h"
#include "vcl/peer.h"

namespace {

// Hides the form and clears its modal state on every way out of the loop,
// an exception of a handler included.
class TModalScope {
 public:
  TModalScope(TCustomForm& form, bool& modal) : FForm(form), FModal(modal) { FModal = true; }
  ~TModalScope() {
    FForm.Hide();
    FModal = false;
  }
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;

 private:
  TCustomForm& FForm;
  bool& FModal;
};

}  // namespace

void TCustomForm::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (TWindowPeer* peer = Peer()) peer->SetBorderStyle(value);
}

bool TCustomForm::ModalEnded() {
  if (Application->Terminated() && FModalResult == mrNone) FModalResult = mrCancel;
  if (FModalResult == mrNone) return false;
  TCloseAction action = caHide;
  OnClose(this, action);
  if (action != caNone) return true;
  FModalResult = mrNone;
  return false;
}

TModalResult TCustomForm::ShowModal() {
  if (FModal || Visible()) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  TModalScope scope(*this, FModal);
  Show();
  BackEnd().RunModal(*this, [this] { return ModalEnded(); });
  return FModalResult;
}
