#include "program_icon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "vcl/resources.h"

void SetUpProgramIcon() {
  bool found = false;
  const std::string_view bytes = FindResource(RT_ICON, "MAINICON", &found);
  if (!found) return;
  QPixmap pixmap;
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                           static_cast<uint>(bytes.size()))) {
    return;
  }
  // Every window without an icon of its own shows the application's.
  QApplication::setWindowIcon(QIcon(pixmap));
}
