// What a back end without fonts or screens of its own answers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "vcl/peer.h"

namespace {

constexpr int DefaultScreenWidth = 1024;
constexpr int DefaultScreenHeight = 768;
// Any taller font a form description asks for is measured as this tall.
constexpr int MaxFontHeight = 1 << 16;

}  // namespace

std::unique_ptr<TWindowPeer> TBackEnd::CreateControlPeer(TWinControl& control, TControlKind) {
  return CreateWindowPeer(control);
}

TSize TBackEnd::TextExtent(const TFont& font, const std::string& text) const {
  // A negative height is the characters' own; a line adds the leading, as
  // the 8-point system font's 11 pixels take a 13-pixel line.
  const int height = static_cast<int>(
      std::min<std::int64_t>(std::abs(std::int64_t{font.Height()}), MaxFontHeight));
  const int line = font.Height() < 0 ? height + (height * 2 + 10) / 11 : height;
  int characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  }
  const std::int64_t width = std::int64_t{characters} * ((line + 1) / 2);
  return {static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max())), line};
}

TRect TBackEnd::ScreenRect() const { return {0, 0, DefaultScreenWidth, DefaultScreenHeight}; }

void TBackEnd::RunModal(TCustomForm&, const std::function<bool()>& done) {
  while (!done()) ProcessMessages();
}

bool TBackEnd::SaveScreenshot(TWinControl&, const std::string&) { return false; }

bool TBackEnd::StartSystemDrag(TWinControl&, const TDragData&) { return false; }

std::uint64_t TBackEnd::TickCount() const {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
