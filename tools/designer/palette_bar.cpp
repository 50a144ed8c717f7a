/*
 * Fills the palette's tabs from the registered pages and turns bitmap resources into button
 * pictures. Rebuild throws the tabs away and makes them anew, so newly registered classes show
 * only after it runs. A click reports the button's class through OnChoose. The buttons of all tabs
 * share one exclusive group, so checking one releases the one checked before, even on another tab.
 */
#include "palette_bar.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QImage>
#include <QToolButton>
#include <cstdint>
#include <string>

#include "vcl/modules.h"
#include "vcl/palette.h"
#include "vcl/resources.h"

namespace {

constexpr int ButtonSize = 32;
constexpr int FileHeaderSize = 14;

// Low byte first: 28 00 00 00 in hex reads as 40. The caller makes sure that four bytes are there.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return v;
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The palette picture of a class: the bitmap named as the class in upper
// case, in its package's resources.
QPixmap ClassPixmap(const TClassInfo& cls) {
  const HINSTANCE module = ModuleOfAddress(&cls);
  bool found = false;
  // For TButton the name is TBUTTON. The instance that FindResourceHInstance gives is asked first,
  // the module itself only if the bitmap is not there.
  std::string_view dib =
      FindResource(FindResourceHInstance(module), RT_BITMAP, AnsiUpperCase(cls.Name()), &found);
  if (!found) dib = FindResource(module, RT_BITMAP, AnsiUpperCase(cls.Name()), &found);
  return found ? PixmapOfBitmap(dib) : QPixmap();
}

}  // namespace

QPixmap PixmapOfBitmap(std::string_view dib) {
  constexpr std::size_t InfoHeaderSize = 40;
  // With at least 40 bytes, the reads at offsets 0, 14 and 32 below stay inside dib.
  if (dib.size() < InfoHeaderSize || ReadU32(dib, 0) < InfoHeaderSize) return {};
  const std::uint32_t headerSize = ReadU32(dib, 0);
  const std::uint16_t bits = static_cast<std::uint16_t>(ReadU32(dib, 14) & 0xFFFF);
  std::uint32_t colours = ReadU32(dib, 32);
  // A count of 0 stands for a full colour table: 16 entries at 4 bits a pixel, 256 at 8.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  // Where the pixels begin in the finished file: 14 + 40 + 4 * 256 = 1078 for 256 colours. Summed
  // in 64 bits, so a huge count cannot wrap round and pass the test below.
  const std::uint64_t pixels = std::uint64_t{FileHeaderSize} + headerSize + 4ull * colours;
  if (pixels > FileHeaderSize + dib.size()) return {};
  // The file header a bitmap file has in front.
  std::string file = "BM";
  // After BM come the file size, four reserved bytes and the pixel offset, 14 bytes in all.
  PutU32(file, static_cast<std::uint32_t>(FileHeaderSize + dib.size()));
  PutU32(file, 0);
  PutU32(file, static_cast<std::uint32_t>(pixels));
  file.append(dib);
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(file.data()),
                                  static_cast<int>(file.size()), "BMP");
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
  return pixmap;
}

TPaletteBar::TPaletteBar(QWidget* parent) : QTabWidget(parent), FButtons(new QButtonGroup(this)) {
  FButtons->setExclusive(true);
  setDocumentMode(true);
}

void TPaletteBar::Rebuild() {
  for (QAbstractButton* b : FButtons->buttons()) FButtons->removeButton(b);
  while (count() > 0) {
    QWidget* page = widget(0);
    // removeTab only takes the page out of the bar; without the delete the widget would live on.
    removeTab(0);
    delete page;
  }
  for (const TPalettePage& page : PalettePages()) {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* pointer = new QToolButton;
    pointer->setObjectName("pointer");
    pointer->setArrowType(Qt::LeftArrow);
    pointer->setToolTip("Select");
    pointer->setCheckable(true);
    pointer->setChecked(true);
    pointer->setFixedSize(ButtonSize, ButtonSize);
    FButtons->addButton(pointer);
    layout->addWidget(pointer);
    connect(pointer, &QToolButton::clicked, this, [this] {
      if (OnChoose) OnChoose(nullptr);
    });
    for (const TClassInfo* cls : page.Classes) {
      auto* button = new QToolButton;
      button->setObjectName(QString::fromStdString(cls->Name()));
      button->setToolTip(QString::fromStdString(cls->Name()));
      const QPixmap pixmap = ClassPixmap(*cls);
      if (pixmap.isNull()) {
        button->setText(QString::fromStdString(cls->Name()));
      } else {
        button->setIcon(pixmap);
        button->setIconSize(pixmap.size());
      }
      button->setCheckable(true);
      button->setFixedSize(ButtonSize, ButtonSize);
      FButtons->addButton(button);
      layout->addWidget(button);
      connect(button, &QToolButton::clicked, this, [this, cls] {
        // cls is kept as a bare pointer, so the class has to be still loaded when the button is
        // clicked.
        if (OnChoose) OnChoose(cls);
      });
    }
    layout->addStretch(1);
    addTab(tab, QString::fromStdString(page.Name));
  }
}

void TPaletteBar::ResetChoice() {
  if (auto* tab = currentWidget()) {
    // setChecked raises no clicked signal, so OnChoose is not called from here.
    if (auto* pointer = tab->findChild<QToolButton*>("pointer")) pointer->setChecked(true);
  }
}
