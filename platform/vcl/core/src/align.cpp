// Alignment of child controls, in the VCL's order: every alTop control
// first, stacked down from the top of the client area, then alBottom up
// from its bottom, alLeft, alRight, and alClient in what is left. Within
// one kind the controls go by where they are (the topmost alTop first,
// the lowest alBottom first, ...); the control whose change asked for the
// layout goes first among equals, the rest in the order they were placed.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "vcl/controls.h"
#include "vcl/scope_exit.h"

namespace {

// Moves an edge of the area left for the others; many tall strips push
// it far out, never past what an int holds.
void Advance(int& edge, int by) {
  constexpr std::int64_t Limit = std::numeric_limits<int>::max() / 2;
  edge = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{edge} + by, -Limit, Limit));
}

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
  const ScopeExit aligned([this] { FAligning = false; });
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
      const int width =
          static_cast<int>(std::max<std::int64_t>(0, std::int64_t{r.Right} - r.Left));
      const int height =
          static_cast<int>(std::max<std::int64_t>(0, std::int64_t{r.Bottom} - r.Top));
      switch (align) {
        case alTop:
          c->SetBounds(r.Left, r.Top, width, c->Height());
          Advance(r.Top, c->Height());
          break;
        case alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), width, c->Height());
          Advance(r.Bottom, -c->Height());
          break;
        case alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), height);
          Advance(r.Left, c->Width());
          break;
        case alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), height);
          Advance(r.Right, -c->Width());
          break;
        default:
          c->SetBounds(r.Left, r.Top, width, height);
          break;
      }
    }
  }
}
