// Expanding and refreshing a folder of many files in the control on the Qt
// back end, until the view has painted the rows (Qt's offscreen platform
// unless the environment chooses another). refresh-qt-changed: after 1% of
// the files were added and 1% removed.
#include <QCoreApplication>
#include <QTreeView>
#include <cstdlib>
#include <string>

#include "control/nestora.h"
#include "listing_folder.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

std::string Row(const char* job, TFolderKind kind) { return std::string(job) + " " + NameOf(kind); }

void Timings(int n, TFolderKind kind) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 600);
  TBench bench(n, kind, &form);
  bench.Tree()->SetAlign(alClient);
  form.Show();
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
  ReportAgainstBare(Row("expand-qt", kind).c_str(), n, expand, bareMs);
  ReportAgainstBare(Row("refresh-qt-unchanged", kind).c_str(), n, refresh, bareMs);
  for (int run = 0; run < kRuns; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms(refreshAndPaint));
    Check(bench.Count(), shown, "changed refresh");
  }
  ReportAgainstBare(Row("refresh-qt-changed", kind).c_str(), n, changed, Median(bareChanged));
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  for (TFolderKind kind : {TFolderKind::Realistic, TFolderKind::Uniform}) {
    for (int n : {10000, 100000}) Timings(n, kind);
  }
  RemoveDrive();
  return 0;
}
