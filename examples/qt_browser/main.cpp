// qt_browser [--root DIR] [--select PATH] [--screenshot FILE]
// With --screenshot the window is shown, the picture written once the
// selected folder is listed, and the program ends (0 when written).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileSystemModel>
#include <QTimer>

#include "browser_window.h"
#include "qt_widget/nestora_tree_widget.h"

namespace {

// Long enough for a slow listing, short enough for a test to fail fast.
constexpr int kScreenshotTimeoutMs = 5000;

void SaveWhenListed(BrowserWindow& window, const QString& file) {
  auto save = [&window, file] {
    QCoreApplication::exit(window.grab().save(file) ? 0 : 1);
  };
  // The list fills from a thread of its own: wait for its folder, then
  // let it lay out and paint.
  QObject::connect(window.files(), &QFileSystemModel::directoryLoaded, &window,
                   [save](const QString&) { QTimer::singleShot(200, save); });
  QTimer::singleShot(kScreenshotTimeoutMs, save);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("A folder tree and the selected folder's files");
  parser.addHelpOption();
  const QCommandLineOption root("root", "The tree's root folder (default: the desktop).", "dir");
  const QCommandLineOption select("select", "The folder selected at start.", "path",
                                  QDir::homePath());
  const QCommandLineOption screenshot("screenshot", "Write a picture of the window and quit.",
                                      "file");
  parser.addOptions({root, select, screenshot});
  parser.process(app);

  BrowserWindow window(parser.value(root));
  window.tree()->setSelectedPath(parser.value(select));
  window.resize(760, 480);
  if (parser.isSet(screenshot)) SaveWhenListed(window, parser.value(screenshot));
  window.show();
  return app.exec();
}
