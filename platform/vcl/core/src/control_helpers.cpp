/*
 * Lookups shared by the controls: settings inherited through parents, tab order, and matching a
 * notification to its control.
 */
#include <algorithm>

#include "vcl/std_ctrls.h"

const TFont& ControlFont(const TControl& control) {
  const TControl* c = &control;
  while (c->ParentFont() && c->Parent()) c = c->Parent();
  // The walk ends at the first control with its own font, or at the topmost one, whatever its flag
  // says.
  return *c->Font();
}

bool ControlShowsHint(const TControl& control) {
  const TControl* c = &control;
  while (c->ParentShowHint() && c->Parent()) c = c->Parent();
  return c->ShowHint();
}

std::vector<TWinControl*> TabOrderList(const TWinControl& parent) {
  std::vector<TWinControl*> list;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* win = dynamic_cast<TWinControl*>(parent.Controls(i))) list.push_back(win);
  }
  // Stable, so children with equal TabOrder keep their order in the parent.
  std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  return list;
}

bool IsNotification(TWinControl& control, const TMessage& message, WORD code) {
  return message.Msg == WM_COMMAND && HIWORD(message.WParam) == code && control.HandleAllocated() &&
         message.LParam == reinterpret_cast<LPARAM>(control.Handle());
}
