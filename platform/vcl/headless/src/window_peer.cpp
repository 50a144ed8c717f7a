/*
 * Stands in for a real window: every state change is ignored, focus moves and destruction are
 * reported to the headless back end, and screen positions are summed up the parent chain.
 */
#include "vcl/headless.h"

namespace {

class THeadlessWindowPeer : public TWindowPeer {
 public:
  THeadlessWindowPeer(THeadless& backEnd, TWinControl& control)
      : FBackEnd(backEnd), FControl(control), FHandle(control.Handle()) {}
  ~THeadlessWindowPeer() override { FBackEnd.WindowGone(FHandle); }

  void SetBounds(const TRect&) override {}
  void SetText(const std::string&) override {}
  void SetVisible(bool) override {}
  void SetEnabled(bool) override {}
  void SetCursor(TCursor) override {}
  void SetFocus() override { FBackEnd.MoveFocus(FHandle); }
  TPoint ClientOrigin() const override {
    if (!FControl.Parent()) return {FControl.Left(), FControl.Top()};
    // A control at (5, 7) in a parent whose client origin is (100, 50) yields (105, 57).
    const TPoint origin = FControl.Parent()->ClientOrigin();
    return {origin.X + FControl.Left(), origin.Y + FControl.Top()};
  }

 private:
  THeadless& FBackEnd;
  TWinControl& FControl;
  HWND FHandle;
};

}  // namespace

std::unique_ptr<TWindowPeer> THeadless::CreateWindowPeer(TWinControl& control) {
  return std::make_unique<THeadlessWindowPeer>(*this, control);
}
