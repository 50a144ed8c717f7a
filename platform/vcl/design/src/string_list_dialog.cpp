// The dialog of a string list's lines, built from the standard controls so
// that it runs on either back end.
#include <memory>

#include "vcl/design_intf.h"
#include "vcl/forms.h"
#include "vcl/std_ctrls.h"

namespace {

constexpr int DialogWidth = 400;
constexpr int DialogHeight = 300;
constexpr int Margin = 8;

void Free(TComponent* c) { TComponent::Free(c); }

}  // namespace

bool EditStringList(const std::string& caption, std::vector<std::string>& lines) {
  // The deleter hands the form to TComponent::Free on every way out, an exception included. The
  // controls below are created with the form as their owner.
  std::unique_ptr<TForm, void (*)(TComponent*)> form(new TForm(Application), Free);
  form->SetCaption("String List Editor: " + caption);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetBounds(0, 0, DialogWidth, DialogHeight);

  auto* memo = new TMemo(form.get());
  memo->SetName("Lines");
  memo->SetParent(form.get());
  // The height is 300 - 32 - 25 = 243, so the memo ends at 251 and leaves 16 pixels above the
  // buttons, which start at 267.
  memo->SetBounds(Margin, Margin, DialogWidth - 2 * Margin, DialogHeight - 4 * Margin - 25);
  memo->SetScrollBars(ssBoth);
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  memo->SetLines(list);

  const int buttonTop = DialogHeight - Margin - 25;
  auto* ok = new TButton(form.get());
  ok->SetName("OkButton");
  ok->SetParent(form.get());
  ok->SetCaption("&OK");
  ok->SetModalResult(mrOk);
  // OK starts at 400 - 166 = 234 and ends at 309; Cancel starts at 317, one margin further.
  ok->SetBounds(DialogWidth - 2 * (75 + Margin), buttonTop, 75, 25);
  auto* cancel = new TButton(form.get());
  cancel->SetName("CancelButton");
  cancel->SetParent(form.get());
  cancel->SetCaption("Cancel");
  cancel->SetModalResult(mrCancel);
  cancel->SetBounds(DialogWidth - (75 + Margin), buttonTop, 75, 25);

  if (form->ShowModal() != mrOk) return false;
  // The caller's lines are replaced only after OK; any other result returns earlier and leaves
  // them as they were.
  lines.assign(memo->Lines().begin(), memo->Lines().end());
  return true;
}
