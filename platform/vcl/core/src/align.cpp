// Alignment of child controls, in the VCL's order: every alTop control
// first, stacked down from the top of the client area, then alBottom up
// from its bottom, alLeft, alRight, and alClient in what is left. Within
// one kind the controls go by where they are (the topmost alTop first,
// the lowest alBottom first, ...); the control whose change asked for the
// layout goes first among equals, the rest in the order they were placed.
#include <algorithm>

#include "vcl/controls.h"

namespace {

bool Before(const TControl* a, const TControl* b, TAlign align) {
  switch (align) {
    case alTop:
      return a->Top() < b->Top();
    case alBottom:
      return a->Top() + a->Height() > b->Top() + b->Height();
    case alLeft:
      return a->Left() < b->Left();
    case alRight:
      return a->Left() + a->Width() > b->Left() + b->Width();
    default:
      return false;
  }
}

}  // namespace

void TWinControl::Loaded() {
  TControl::Loaded();
  AlignControls();
}

void TWinControl::AlignControls(TControl* changed) {
  if (FAligning || Loading() || Destroying()) return;
  // Nothing aligned, nothing to ask of the client area (a group box's
  // needs the back end's text metrics).
  if (std::none_of(FControls.begin(), FControls.end(),
                   [](const TControl* c) { return c->Align() != alNone; })) {
    return;
  }
  FAligning = true;
  try {
    TRect r = ClientRect();
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
      std::vector<TControl*> order;
      if (changed && changed->Parent() == this && changed->Align() == align && changed->Visible()) {
        order.push_back(changed);
      }
      for (TControl* c : FControls) {
        if (c == changed || c->Align() != align || !c->Visible()) continue;
        auto at = order.begin();
        while (at != order.end() && !Before(c, *at, align)) ++at;
        order.insert(at, c);
      }
      for (TControl* c : order) {
        const int width = std::max(0, r.Width());
        const int height = std::max(0, r.Height());
        switch (align) {
          case alTop:
            c->SetBounds(r.Left, r.Top, width, c->Height());
            r.Top += c->Height();
            break;
          case alBottom:
            c->SetBounds(r.Left, r.Bottom - c->Height(), width, c->Height());
            r.Bottom -= c->Height();
            break;
          case alLeft:
            c->SetBounds(r.Left, r.Top, c->Width(), height);
            r.Left += c->Width();
            break;
          case alRight:
            c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), height);
            r.Right -= c->Width();
            break;
          default:
            c->SetBounds(r.Left, r.Top, width, height);
            break;
        }
      }
    }
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}
