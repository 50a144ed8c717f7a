// Expanding a folder of many files in the control on the Qt back end, until
// the view has painted the expanded rows (Qt's offscreen platform unless
// the environment chooses another).
#include <QCoreApplication>
#include <QTreeView>
#include <cstdlib>
#include <string>

#include "control/nestora.h"
#include "listing_folder.h"
#include "vcl/forms.h"
#include "vcl/qt_back_end.h"

namespace {

void Timings(int n, TFolderKind kind) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 600);
  TBench bench(n, kind, &form);
  bench.Tree()->SetAlign(alClient);
  form.Show();
  QTreeView* view = QtTreeViewOf(*bench.Tree());
  const auto expandAndPaint = [&] {
    bench.Expand();
    QCoreApplication::processEvents();
    view->viewport()->repaint();
  };
  const std::string& folder = bench.Folder();
  std::vector<double> bare, expand;
  bench.Forget();
  expandAndPaint();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    bench.Forget();
    QCoreApplication::processEvents();
    bare.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    expand.push_back(Ms(expandAndPaint));
    Check(bench.Count(), bench.Shown(), "expand");
  }
  const std::string row = std::string("expand-qt ") + NameOf(kind);
  ReportAgainstBare(row.c_str(), n, expand, Median(bare));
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
