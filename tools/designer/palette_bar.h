// The component palette: one tab per page, a pointer button and one
// button per class with the class's bitmap from its package and its name
// as hint. Choosing a class arms the form to place one.
#pragma once

#include <QButtonGroup>
#include <QPixmap>
#include <QTabWidget>
#include <functional>
#include <string_view>

#include "vcl/properties.h"

// A device-independent bitmap without its file header, as a pixmap;
// magenta is transparent. A null pixmap for bytes that are no bitmap.
QPixmap PixmapOfBitmap(std::string_view dib);

class TPaletteBar : public QTabWidget {
 public:
  explicit TPaletteBar(QWidget* parent = nullptr);

  // Builds the tabs from the registered pages.
  void Rebuild();
  // Back to the pointer: nothing is armed.
  void ResetChoice();

  // Told of each choice; nullptr for the pointer.
  std::function<void(const TClassInfo*)> OnChoose;

 private:
  QButtonGroup* FButtons;
};
