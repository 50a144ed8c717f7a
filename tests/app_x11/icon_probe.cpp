// Starts the Qt back end on the platform and desktop its environment
// names and says which icon theme it chose; exits 0 when the theme gives
// the icons the tree needs most.
#include <QIcon>
#include <cstdio>
#include <string>

#include "vcl/peer.h"
#include "vcl/qt_back_end.h"

int main() {
  // The Qt back end, the only one linked: a use of it keeps the linker
  // from dropping the library, whose loading registers it.
  [[maybe_unused]] QWidget* (*volatile keep)(TWinControl&) = &QtWidgetOf;
  if (std::string(BackEnd().Name()) != "qt") return 2;
  std::printf("%s\n", QIcon::themeName().toUtf8().constData());
  for (const char* name : {"folder", "user-trash", "computer"}) {
    if (QIcon::fromTheme(name).isNull()) {
      std::printf("no icon for %s\n", name);
      return 1;
    }
  }
  return 0;
}
