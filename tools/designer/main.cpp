// nestora-designer: a form designer over the component library. It loads
// design-time packages, shows their classes on a palette, places them on a
// form in design mode, edits their published properties in an object
// inspector and opens and saves form descriptions.
//
//   nestora-designer [--package FILE]... [--screenshot FILE] [FORM]
//
// With --screenshot it writes a PNG picture of its windows once they are
// shown, and ends.
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "designer_window.h"

namespace {

constexpr const char* Usage =
    "usage: nestora-designer [--package FILE]... [--screenshot FILE] [FORM]\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> packages;
  std::string screenshot;
  std::string form;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--package") == 0 && i + 1 < argc) {
      packages.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    } else if (argv[i][0] != '-' && form.empty()) {
      form = argv[i];
    } else {
      std::fputs(Usage, stderr);
      return 2;
    }
  }

  QApplication app(argc, argv);
  int status = 0;
  {
    TDesignerWindow window;
    for (const std::string& package : packages) {
      try {
        window.LoadPackage(package);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "nestora-designer: %s\n", e.what());
        return 1;
      }
    }
    if (!form.empty()) {
      try {
        window.OpenFile(QString::fromStdString(form));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "nestora-designer: %s\n", e.what());
        return 1;
      }
    }
    window.show();
    if (!screenshot.empty()) {
      QTimer::singleShot(500, &window, [&] {
        if (!window.Screenshot().save(QString::fromStdString(screenshot), "PNG")) {
          std::fprintf(stderr, "nestora-designer: could not save a screenshot to %s\n",
                       screenshot.c_str());
          status = 1;
        }
        window.Surface().SetModified(false);
        window.close();
      });
    }
    const int result = app.exec();
    if (status == 0) status = result;
  }
  return status;
}
