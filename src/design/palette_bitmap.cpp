// The palette picture, TNESTORA: 24 x 24 pixels, 4 bits a pixel with the
// standard 16 colours, uncompressed, in the device-independent bitmap
// layout without a file header (392 bytes). A white box with a sunken
// frame holds a drive along its top and three yellow folders joined by
// tree lines; the surround is magenta.
#include <array>
#include <cstdint>
#include <string>

#include "package.h"

namespace {

constexpr int Side = 24;
constexpr int RowBytes = Side / 2;  // 12: already a multiple of four
constexpr int InfoHeaderSize = 40;
constexpr int PaletteSize = 16 * 4;

// The standard palette as RGB, by index.
constexpr std::array<std::uint32_t, 16> Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Top row first. M magenta, K black, G grey, W white, S silver, L lime,
// Y yellow, O olive.
constexpr const char* Picture[Side] = {
    "MMMMMMMMMMMMMMMMMMMMMMMM",  //
    "MMMMMMMMMMMMMMMMMMMMMMMM",  //
    "MMKKKKKKKKKKKKKKKKKKKGMM",  // the sunken frame: black top and left
    "MMKWWWWWWWWWWWWWWWWWWGMM",  //
    "MMKWWKKKKKKKKKKWWWWWWGMM",  // the drive
    "MMKWWKSSSSSSLSKWWWWWWGMM",  //
    "MMKWWKKKKKKKKKKWWWWWWGMM",  //
    "MMKWWWWKWWWWWWWWWWWWWGMM",  // the tree line down from the drive
    "MMKWWWWKWWOOOWWWWWWWWGMM",  // the first folder
    "MMKWWWWKKKOYYYOOOWWWWGMM",  //
    "MMKWWWWKWWOYYYYYOWWWWGMM",  //
    "MMKWWWWKWWOOOOOOOWWWWGMM",  //
    "MMKWWWWKWWOOOWWWWWWWWGMM",  // the second
    "MMKWWWWKKKOYYYOOOWWWWGMM",  //
    "MMKWWWWKWWOYYYYYOWWWWGMM",  //
    "MMKWWWWKWWOOOOOOOWWWWGMM",  //
    "MMKWWWWKWWOOOWWWWWWWWGMM",  // the third
    "MMKWWWWKKKOYYYOOOWWWWGMM",  //
    "MMKWWWWWWWOYYYYYOWWWWGMM",  //
    "MMKWWWWWWWOOOOOOOWWWWGMM",  //
    "MMKWWWWWWWWWWWWWWWWWWGMM",  //
    "MMGGGGGGGGGGGGGGGGGGGGMM",  // grey bottom and right
    "MMMMMMMMMMMMMMMMMMMMMMMM",  //
    "MMMMMMMMMMMMMMMMMMMMMMMM",  //
};

constexpr int ColourIndex(char c) {
  switch (c) {
    case 'K':
      return 0x0;
    case 'O':
      return 0x3;
    case 'S':
      return 0x7;
    case 'G':
      return 0x8;
    case 'L':
      return 0xA;
    case 'Y':
      return 0xB;
    case 'M':
      return 0xD;
    default:
      return 0xF;  // W
  }
}

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string MakeBitmap() {
  std::string bmp;
  PutLE(bmp, InfoHeaderSize, 4);
  PutLE(bmp, Side, 4);             // width
  PutLE(bmp, Side, 4);             // height: positive, rows bottom-up
  PutLE(bmp, 1, 2);                // planes
  PutLE(bmp, 4, 2);                // bits per pixel
  PutLE(bmp, 0, 4);                // BI_RGB: uncompressed
  PutLE(bmp, RowBytes * Side, 4);  // image size
  PutLE(bmp, 0, 4);                // pixels per metre, x and y
  PutLE(bmp, 0, 4);
  PutLE(bmp, 16, 4);  // colours used
  PutLE(bmp, 0, 4);   // all important
  for (std::uint32_t rgb : Palette) {
    PutLE(bmp, rgb, 3);  // blue, green, red
    bmp.push_back(0);
  }
  for (int row = Side - 1; row >= 0; --row) {
    for (int x = 0; x < Side; x += 2) {
      bmp.push_back(
          static_cast<char>(ColourIndex(Picture[row][x]) << 4 | ColourIndex(Picture[row][x + 1])));
    }
  }
  return bmp;
}

const TResourceRegistration Bitmap(PackageInstance(), RT_BITMAP, "TNESTORA", MakeBitmap());

}  // namespace
