// Colours, cursors and fonts.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/classes.h"
#include "vcl/properties.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

using TColor = std::int32_t;
// System colours, as the window system numbers them.
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
const TTypeInfo& ColorTypeInfo();

using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSize = -22;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
// The Cursor properties' type: an integer with the names above.
const TTypeInfo& CursorTypeInfo();

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
VCL_ENUM(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
VCL_SET(TFontStyles, TFontStyle)

class TFont : public TPersistent {
  VCL_CLASS(TFont)
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& name);
  // Negative: the height of the characters in pixels; positive: of the cell.
  int Height() const { return FHeight; }
  void SetHeight(int height);
  // In points at PixelsPerInch, the same as the height; the height is
  // what a form description stores.
  static constexpr int PixelsPerInch = 96;
  int Size() const;
  void SetSize(int size);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);

  void Assign(const TPersistent& source) override;
  bool operator==(const TFont& o) const {
    return FName == o.FName && FHeight == o.FHeight && FColor == o.FColor && FStyle == o.FStyle;
  }
  // Told after every change.
  TNotifyEvent OnChange;

 private:
  void Changed();

  std::string FName = "Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
};

NESTORA_VCL_API_END
