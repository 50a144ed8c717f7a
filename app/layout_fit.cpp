#include "layout_fit.h"

#include <algorithm>
#include <cmath>

#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/peer.h"
#include "vcl/std_ctrls.h"

namespace {

// Room a control needs besides its caption's text: the check box's box
// and gap, a button's or frame's padding.
constexpr int CheckBoxDecoration = 22;
constexpr int ButtonPadding = 14;
constexpr int FramePadding = 20;
// Beyond this the captions are not the layout's problem.
constexpr double MaxWidening = 2.0;

double Need(const TControl& control, const std::string& text, int extra, int width) {
  if (width <= 0) return 1.0;
  // A "&" marks the access key and takes no room.
  std::string shown;
  for (char c : text) {
    if (c != '&') shown += c;
  }
  const int needed = BackEnd().TextExtent(ControlFont(control), shown).cx + extra;
  return static_cast<double>(needed) / width;
}

int Scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

}  // namespace

double CaptionOverflow(TForm& form) {
  double factor = 1.0;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    TComponent* c = form.Components(i);
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
      const int column = (group->Width() - FramePadding) / group->Columns();
      for (const std::string& item : group->Items()) {
        factor = std::max(factor, Need(*group, item, CheckBoxDecoration, column));
      }
    } else if (auto* box = dynamic_cast<TCheckBox*>(c)) {
      factor = std::max(factor, Need(*box, box->Caption(), CheckBoxDecoration, box->Width()));
    } else if (auto* button = dynamic_cast<TButton*>(c)) {
      factor = std::max(factor, Need(*button, button->Caption(), ButtonPadding, button->Width()));
    }
    if (auto* frame = dynamic_cast<TGroupBox*>(c)) {
      factor = std::max(factor, Need(*frame, frame->Caption(), FramePadding, frame->Width()));
    }
  }
  return std::min(factor, MaxWidening);
}

void WidenLayout(TForm& form, double factor) {
  form.SetBounds(form.Left(), form.Top(), Scaled(form.Width(), factor), form.Height());
  // Parents come before their controls in the form's list. Alignment sets
  // the rest of an aligned control's bounds, and a page control its pages'.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form.Components(i));
    if (!control || dynamic_cast<TTabSheet*>(control)) continue;
    switch (control->Align()) {
      case alNone:
        control->SetBounds(Scaled(control->Left(), factor), control->Top(),
                           Scaled(control->Width(), factor), control->Height());
        break;
      case alLeft:
      case alRight:
        control->SetWidth(Scaled(control->Width(), factor));
        break;
      default:
        break;
    }
  }
}
