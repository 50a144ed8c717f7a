/*
 * Gives forms their published properties and takes them through showing, closing and destruction.
 * Show prepares the window, makes the form visible and raises OnShow when it was hidden before. A
 * WM_CLOSE message ends up in Close, which either hides the form after asking OnClose or, for a
 * modal form, just records a result.
 */
#include "vcl/forms.h"

#include <string_view>

#include "vcl/peer.h"

const TClassInfo& TCustomForm::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TCustomForm>("TCustomForm", &TWinControl::StaticClass(), [](auto& b) {
        using F = TCustomForm;
        b.Declare("Position", &F::Position, &F::SetPosition).Default(poDesigned);
        b.Declare("BorderStyle", &F::BorderStyle, &F::SetBorderStyle).Default(bsSizeable);
        b.Declare("OnCreate", &F::OnCreate);
        b.Declare("OnShow", &F::OnShow);
        b.Declare("OnClose", &F::OnClose);
        b.Declare("OnDestroy", &F::OnDestroy);
      });
  return info;
}

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TForm>("TForm", &TCustomForm::StaticClass(), [](auto& b) {
        for (const char* name : {"Caption", "Color", "Font", "ParentFont", "Position", "OnCreate",
                                 "OnShow", "OnClose", "OnDestroy"}) {
          TPropInfo& prop = b.Publish(name);
          // The constructor turns ParentFont off, so the default here is false as well; an
          // untouched form then stores nothing for it.
          if (std::string_view(name) == "ParentFont") prop.Default(false);
        }
        b.Publish("Visible").Default(false);
      });
  return info;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  // A form has no parent to take a font from: its own is always stored.
  SetParentFont(false);
}

TCustomForm::~TCustomForm() {
  // Set before BeginDestroying, which would otherwise raise OnDestroy when the derived parts of
  // the form are already gone.
  FInDestructor = true;
  BeginDestroying();
}

void TCustomForm::BeginDestroying() {
  const bool first = !Destroying();
  TWinControl::BeginDestroying();
  if (first && !FInDestructor) OnDestroy(this);
}

void TCustomForm::Show() {
  const bool wasVisible = Visible();
  if (!wasVisible && FPosition == poScreenCenter && !Designing()) {
    const TRect screen = BackEnd().ScreenRect();
    // Centres in the screen's own coordinates: a form 320 wide on a screen from 0 to 1920 gets
    // Left 800.
    SetBounds(screen.Left + (screen.Width() - Width()) / 2,
              screen.Top + (screen.Height() - Height()) / 2, Width(), Height());
  }
  HandleNeeded();
  // The buttons and pages stay whole however the user resizes it.
  Peer()->SetMinimumSize(LayoutMinimumSize());
  SetVisible(true);
  if (!wasVisible) DoShow();
}

void TCustomForm::DoShow() { OnShow(this); }

void TCustomForm::Close() {
  // A modal form stays up here: the modal loop sees the result and asks OnClose itself in
  // ModalEnded, so asking here too would raise the event twice.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  OnClose(this, action);
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
  }
  Hide();
}

void TCustomForm::WndProc(TMessage& message) {
  if (message.Msg == WM_CLOSE) {
    Close();
    return;
  }
  TWinControl::WndProc(message);
}

TCustomForm* GetParentForm(TControl* control) {
  for (TControl* c = control; c; c = c->Parent()) {
    if (auto* form = dynamic_cast<TCustomForm*>(c)) return form;
  }
  return nullptr;
}
