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
#include "vcl/std_ctrls.h"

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

TSize TWinControl::LayoutMinimumSize() const {
  // The strips nest as AlignControls lays them: alTop and alBottom across
  // the whole width, alLeft and alRight beside each other between them,
  // alClient in the middle.
  std::int64_t stripsHeight = 0;
  std::int64_t acrossWidth = 0;
  std::int64_t besideWidth = 0;
  std::int64_t besideHeight = 0;
  std::int64_t placedRight = 0;
  std::int64_t placedBottom = 0;
  for (const TControl* c : FControls) {
    if (!c->Visible()) continue;
    const auto* win = dynamic_cast<const TWinControl*>(c);
    const TSize inner = win ? win->LayoutMinimumSize() : TSize{};
    // What the child's client area needs, plus its own frame.
    const std::int64_t frameX = std::int64_t{c->Width()} - c->ClientWidth();
    const std::int64_t frameY = std::int64_t{c->Height()} - c->ClientHeight();
    const std::int64_t needX = inner.cx > 0 ? inner.cx + frameX : 0;
    const std::int64_t needY = inner.cy > 0 ? inner.cy + frameY : 0;
    switch (c->Align()) {
      case alTop:
      case alBottom:
        stripsHeight += c->Height();
        acrossWidth = std::max(acrossWidth, needX);
        break;
      case alLeft:
      case alRight:
        besideWidth += c->Width();
        besideHeight = std::max(besideHeight, needY);
        break;
      case alClient:
        besideWidth += needX;
        besideHeight = std::max(besideHeight, needY);
        break;
      default:
        placedRight = std::max(placedRight, std::int64_t{c->Left()} + c->Width());
        placedBottom = std::max(placedBottom, std::int64_t{c->Top()} + c->Height());
        break;
    }
  }
  const TRect client = ClientRect();
  const std::int64_t frameX = std::int64_t{Width()} - client.Width();
  const std::int64_t frameY = std::int64_t{Height()} - client.Height();
  // Unaligned children count from the window's corner, strips from the
  // client area's.
  const std::int64_t width =
      std::max(std::max(acrossWidth, besideWidth) + frameX, placedRight) - frameX;
  const std::int64_t height = std::max(stripsHeight + besideHeight + frameY, placedBottom) - frameY;
  constexpr std::int64_t Limit = std::numeric_limits<int>::max() / 2;
  return {static_cast<int>(std::clamp<std::int64_t>(width, 0, Limit)),
          static_cast<int>(std::clamp<std::int64_t>(height, 0, Limit))};
}
