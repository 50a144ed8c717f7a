#include "nestora_about.h"

#include <memory>

#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/std_ctrls.h"

namespace {

constexpr int DialogLeft = 100;
constexpr int DialogTop = 100;
constexpr int ButtonBottomGap = 10;
constexpr int TitleFontSize = 10;
constexpr int TitleHeight = 50;
constexpr int MemoHeight = 100;

struct TFreeComponent {
  void operator()(TComponent* component) const { TComponent::Free(component); }
};

}  // namespace

const TPropertyEditorClass& TNestoraAbout::StaticClass() {
  static const TPropertyEditorClass cls{"TNestoraAbout", []() -> std::unique_ptr<TPropertyEditor> {
                                          return std::make_unique<TNestoraAbout>();
                                        }};
  return cls;
}

TPropertyAttributes TNestoraAbout::GetAttributes() { return {paDialog, paMultiSelect}; }

std::string TNestoraAbout::GetValue() { return "About"; }

void TNestoraAbout::Edit() {
  // A plain form with no stored layout; freeing it frees the three
  // controls it owns, on every way out.
  std::unique_ptr<TForm, TFreeComponent> form(new TForm(Application));
  form->SetLeft(DialogLeft);
  form->SetTop(DialogTop);

  // Placed from the client size the form has now, before its frame changes.
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->SetCaption("&Ok");
  button->SetLeft((form->ClientWidth() - button->Width()) / 2);
  button->SetTop(form->ClientHeight() - button->Height() - ButtonBottomGap);
  button->SetModalResult(mrOk);

  auto* label = new TLabel(form.get());
  label->SetAutoSize(false);
  label->SetAlignment(taCenter);
  label->SetAlign(alTop);
  label->SetParent(form.get());
  label->Font()->SetSize(TitleFontSize);
  label->Font()->SetStyle({fsBold});
  label->SetTop(10);
  label->SetLeft(0);
  label->SetHeight(TitleHeight);
  // The first line stays empty: the title stands on the second.
  label->SetCaption("\rTNestora Component");

  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  memo->SetTop(TitleHeight);
  memo->SetHeight(MemoHeight);
  memo->SetAlign(alTop);
  memo->SetReadOnly(true);
  memo->AddLine("Written by the Nestora developers");
  memo->AddLine("");
  memo->AddLine("The Nestora project");
  memo->AddLine("A tree of the shell namespace for forms");
  memo->SetScrollBars(ssVertical);

  form->SetCaption("TNestora Component : About");
  form->SetBorderStyle(bsDialog);

  form->ShowModal();
}
