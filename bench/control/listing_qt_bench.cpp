// Expanding and refreshing a folder of many files in the control on the Qt
// back end, until the view has painted the rows (Qt's offscreen platform
// unless the environment chooses another). refresh-qt-changed: after 1% of
// the files were added and 1% removed.
//
// Qt sets the process locale from the environment (a UTF-8 one), the
// headless benchmark keeps the "C" locale. The last rows repeat the
// realistic expansion with LC_CTYPE set back to "C" after Qt started: what
// the locale costs the listing, apart from what the Qt back end costs.
#include <QCoreApplication>
#include <QTreeView>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/nestora.h"
#include "listing_folder.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

std::string Row(const char* job, TFolderKind kind, const char* locale) {
  std::string row = std::string(job) + " " + NameOf(kind);
  if (locale) row += std::string(" LC_CTYPE=") + locale;
  return row;
}

// locale: LC_CTYPE for the rows, nullptr to keep the one Qt set.
void Timings(int n, TFolderKind kind, const char* locale = nullptr) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 600);
  TBench bench(n, kind, &form);
  bench.Tree()->SetAlign(alClient);
  form.Show();
  const std::string kept = std::setlocale(LC_CTYPE, nullptr);
  if (locale) std::setlocale(LC_CTYPE, locale);
  QTreeView* view = QtTreeViewOf(*bench.Tree());
  const auto paint = [&] {
    QCoreApplication::processEvents();
    view->viewport()->repaint();
  };
  const auto expandAndPaint = [&] {
    bench.Expand();
    paint();
  };
  const auto refreshAndPaint = [&] {
    bench.Refresh();
    paint();
  };
  const std::string& folder = bench.Folder();
  const int shown = bench.Shown();
  std::vector<double> bare, expand, refresh, bareChanged, changed;
  bench.Forget();
  expandAndPaint();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    bench.Forget();
    QCoreApplication::processEvents();
    bare.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    expand.push_back(Ms(expandAndPaint));
    Check(bench.Count(), shown, "expand");
    refresh.push_back(Ms(refreshAndPaint));
    Check(bench.Count(), shown, "refresh");
  }
  const double bareMs = Median(bare);
  ReportAgainstBare(Row("expand-qt", kind, locale).c_str(), n, expand, bareMs);
  ReportAgainstBare(Row("refresh-qt-unchanged", kind, locale).c_str(), n, refresh, bareMs);
  for (int run = 0; run < kRuns; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms(refreshAndPaint));
    Check(bench.Count(), shown, "changed refresh");
  }
  ReportAgainstBare(Row("refresh-qt-changed", kind, locale).c_str(), n, changed,
                    Median(bareChanged));
  std::setlocale(LC_CTYPE, kept.c_str());
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (TFolderKind kind : {TFolderKind::Realistic, TFolderKind::Uniform}) {
    for (int n : {10000, 100000}) Timings(n, kind);
  }
  std::printf("LC_CTYPE=%s above\n", std::setlocale(LC_CTYPE, nullptr));
  Timings(100000, TFolderKind::Realistic, "C");
  RemoveDrive();
  return 0;
}
