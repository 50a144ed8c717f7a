// What a back end without fonts or screens of its own answers.
#include "vcl/peer.h"

namespace {

constexpr int DefaultScreenWidth = 1024;
constexpr int DefaultScreenHeight = 768;

}  // namespace

std::unique_ptr<TWindowPeer> TBackEnd::CreateControlPeer(TWinControl& control, TControlKind) {
  return CreateWindowPeer(control);
}

TSize TBackEnd::TextExtent(const TFont& font, const std::string& text) const {
  // A negative height is the characters' own; a line adds the leading, as
  // the 8-point system font's 11 pixels take a 13-pixel line.
  const int height = font.Height() < 0 ? -font.Height() : font.Height();
  const int line = font.Height() < 0 ? height + (height * 2 + 10) / 11 : height;
  int characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
  }
  return {characters * ((line + 1) / 2), line};
}

TRect TBackEnd::ScreenRect() const { return {0, 0, DefaultScreenWidth, DefaultScreenHeight}; }

bool TBackEnd::SaveScreenshot(TWinControl&, const std::string&) { return false; }
