// Built by scripts/check-install with nothing but "pkg-config nestora":
// pkg_config_consumer DIR shows the tree rooted at DIR and checks it.
#include <QApplication>
#include <cstdio>

#include "control/nestora.h"
#include "qt_widget/nestora_tree_widget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  NestoraTreeWidget tree;
  tree.setRootDirectory(argv[1]);
  tree.show();
  QCoreApplication::processEvents();
  const bool built = tree.control()->Items()->TopLevelCount() == 1;
  const bool selected = tree.selectedPath() == argv[1];
  std::printf("root %s, selected %s\n", built ? "built" : "missing",
              tree.selectedPath().toStdString().c_str());
  return built && selected ? 0 : 1;
}
