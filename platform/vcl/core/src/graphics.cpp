/*
 * Names the known colours and cursors for property text, and keeps a font's name, height, colour
 * and style. Height is the stored measure, and Size is worked out from it in points. The setters
 * ignore an equal value, otherwise store the new one and call Changed, which raises OnChange for
 * whoever draws with the font.
 */
#include "vcl/graphics.h"

#include <algorithm>
#include <limits>

const TTypeInfo& ColorTypeInfo() {
  // The names let text such as clBtnFace stand for the value. PropValueToText falls back to digits
  // for a colour that has no name here.
  static const TTypeInfo info = TTypeInfo(TTypeKind::Integer, "TColor")
                                    .WithIdents({{clScrollBar, "clScrollBar"},
                                                 {clBtnFace, "clBtnFace"},
                                                 {clWindow, "clWindow"},
                                                 {clWindowText, "clWindowText"},
                                                 {clBlack, "clBlack"},
                                                 {clWhite, "clWhite"},
                                                 {clNone, "clNone"},
                                                 {clDefault, "clDefault"}});
  return info;
}

const TTypeInfo& CursorTypeInfo() {
  static const TTypeInfo info = TTypeInfo(TTypeKind::Integer, "TCursor")
                                    .WithIdents({{crDefault, "crDefault"},
                                                 {crNone, "crNone"},
                                                 {crArrow, "crArrow"},
                                                 {crCross, "crCross"},
                                                 {crIBeam, "crIBeam"},
                                                 {crSize, "crSize"},
                                                 {crSizeNESW, "crSizeNESW"},
                                                 {crSizeNS, "crSizeNS"},
                                                 {crSizeNWSE, "crSizeNWSE"},
                                                 {crSizeWE, "crSizeWE"},
                                                 {crUpArrow, "crUpArrow"},
                                                 {crHourGlass, "crHourGlass"},
                                                 {crDrag, "crDrag"},
                                                 {crNoDrop, "crNoDrop"},
                                                 {crHSplit, "crHSplit"},
                                                 {crVSplit, "crVSplit"},
                                                 {crMultiDrag, "crMultiDrag"},
                                                 {crSQLWait, "crSQLWait"},
                                                 {crNo, "crNo"},
                                                 {crAppStart, "crAppStart"},
                                                 {crHelp, "crHelp"},
                                                 {crHandPoint, "crHandPoint"}});
  return info;
}

const TClassInfo& TFont::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TFont>("TFont", &TPersistent::StaticClass(), [](auto& b) {
        b.Property("Color", &TFont::Color, &TFont::SetColor).OfType(ColorTypeInfo());
        b.Property("Height", &TFont::Height, &TFont::SetHeight);
        b.Property("Name", &TFont::Name, &TFont::SetName);
        // Size is another view of Height, so storing both would write the same fact twice.
        b.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
        b.Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{});
      });
  return info;
}

void TFont::SetName(const std::string& name) {
  // A font always has a family: an empty name changes nothing (and would
  // not be stored).
  if (name.empty() || name == FName) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == FHeight) return;
  FHeight = height;
  Changed();
}

namespace {

// a * b / c, rounded half away from zero, within what an int holds less
// one, so that it can be negated.
int MulDiv(int a, int b, int c) {
  // Multiplied in 64 bits, since the product of two ints can overflow an int before the division
  // brings it down.
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  // Division truncates toward zero, so half the divisor is added on the side of the product's
  // sign: 804 / 72 would be built from 768 + 36 and gives 11, and -768 gives -11. The divisor must
  // be positive.
  const long long q = product >= 0 ? (product + half) / c : (product - half) / c;
  const long long limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(q, -limit, limit));
}

}  // namespace

// The minus sign turns a negative height into a positive size. At 96 pixels per inch a height of
// -11 gives -792 / 96, rounded to -8, hence size 8.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

// The inverse of Size: at 96 pixels per inch size 8 becomes height -11, which reads back as 8.
// Going through SetHeight leaves the comparison and the notice to one place.
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, PixelsPerInch, 72)); }

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::Assign(const TPersistent& source) {
  const auto* font = dynamic_cast<const TFont*>(&source);
  // A source that is not a font is left to the base class.
  if (!font) {
    TPersistent::Assign(source);
    return;
  }
  // An equal font, the font itself included, raises no OnChange.
  if (*font == *this) return;
  // The fields are copied directly, not through the setters, so that listeners get one notice with
  // the whole font in place instead of up to four with a half-copied one. OnChange itself is not
  // copied.
  FName = font->FName;
  FHeight = font->FHeight;
  FColor = font->FColor;
  FStyle = font->FStyle;
  Changed();
}

void TFont::Changed() { OnChange(this); }
