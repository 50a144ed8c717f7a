/*
 * Ties the palette, the design surface and the inspector together and keeps track of the form's
 * file. A class chosen on the palette goes to the surface as the one to place; the surface answers
 * with signals that reset the palette, refill the inspector, or refresh its values and the title.
 * New, Open and closing first pass through MaybeSave, which can stop them. The window owns the
 * loaded packages, whose code has to outlive the editors and components that use it, and the
 * destructor takes things down in that order.
 */
#include "designer_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

constexpr const char* Title = "Nestora Designer";
constexpr const char* FormFilter = "Form descriptions (*.dfm);;All files (*)";
constexpr const char* PackageFilter = "Packages (*.so);;All files (*)";

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TDesignerWindow::TDesignerWindow()
    : FPalette(new TPaletteBar), FSelected(new QLabel), FInspector(new TObjectInspector) {
  setWindowTitle(Title);
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FPalette);
  layout->addWidget(FSelected);
  layout->addWidget(FInspector, 1);
  setCentralWidget(central);
  BuildMenus();
  setGeometry(20, 40, 400, 640);

  FPalette->OnChoose = [this](const TClassInfo* cls) {
    FSurface.SetPlacing(cls);
    statusBar()->showMessage(cls ? "Click on the form to place a " + Q(cls->Name()) : QString());
  };
  connect(&FSurface, &TDesignSurface::Placed, this, [this] {
    FPalette->ResetChoice();
    statusBar()->clearMessage();
  });
  connect(&FSurface, &TDesignSurface::SelectionChanged, this, [this] { SelectionChanged(); });
  connect(&FSurface, &TDesignSurface::Changed, this, [this] {
    FInspector->RefreshValues();
    UpdateTitle();
  });
  // The connections above come first, so that what the surface signals while making its first form
  // already reaches the inspector and the title.
  FSurface.NewForm();
  FPalette->Rebuild();
}

TDesignerWindow::~TDesignerWindow() {
  // The inspector's editors and the form's components go before the
  // packages whose code they run.
  FInspector->Inspect({}, nullptr);
  FSurface.Select({});
  // FPackages is declared after FSurface and would be destroyed before it, so each package's
  // components are freed by hand while its code is still loaded.
  for (auto& package : FPackages) FSurface.FreeComponentsOf(package->Instance());
  FPackages.clear();
}

void TDesignerWindow::BuildMenus() {
  auto add = [this](QMenu* menu, const QString& text, QKeySequence keys, auto slot,
                    Qt::ShortcutContext context = Qt::ApplicationShortcut) {
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    // The file commands work also while the form's window is the active one.
    action->setShortcutContext(context);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "&New Form", QKeySequence::New, [this] { NewForm(); });
  add(file, "&Open Form...", QKeySequence::Open, [this] { Open(); });
  add(file, "&Save Form", QKeySequence::Save, [this] { Save(); });
  add(file, "Save Form &As...", QKeySequence::SaveAs, [this] { SaveAs(); });
  file->addSeparator();
  // Goes through close, so closeEvent still asks about unsaved changes.
  add(file, "&Quit", QKeySequence::Quit, [this] { close(); });
  QMenu* edit = menuBar()->addMenu("&Edit");
  // The form's window takes its own Delete key.
  add(
      edit, "&Delete", QKeySequence::Delete, [this] { FSurface.DeleteSelection(); },
      Qt::WindowShortcut);
  add(edit, "Select &Form", QKeySequence(), [this] { FSurface.Select({}); });
  QMenu* component = menuBar()->addMenu("&Component");
  add(component, "&Install Package...", QKeySequence(), [this] { InstallPackage(); });
  add(component, "&Packages...", QKeySequence(), [this] { ShowPackages(); });
}

void TDesignerWindow::LoadPackage(const std::string& fileName) {
  // Canonical paths resolve links and relative parts, so ./a.so and a link to it count as one
  // package. The path is empty for a file that does not exist; the comparison is then skipped and
  // Load has to deal with the name.
  const QString canonical = QFileInfo(Q(fileName)).canonicalFilePath();
  for (const auto& package : FPackages) {
    if (!canonical.isEmpty() &&
        QFileInfo(Q(package->FileName())).canonicalFilePath() == canonical) {
      throw EPackageError(fileName + " is loaded already");
    }
  }
  // Load runs before the list grows: if it throws, the list and the palette stay as they were.
  FPackages.push_back(TPackage::Load(fileName));
  FPalette->Rebuild();
  statusBar()->showMessage("Loaded " + Q(fileName) + ": " + Q(FPackages.back()->Description()));
}

void TDesignerWindow::InstallPackage() {
  const QString file = QFileDialog::getOpenFileName(this, "Install Package", {}, PackageFilter);
  if (file.isEmpty()) return;
  try {
    LoadPackage(file.toStdString());
  } catch (const std::exception& e) {
    Warn(QString::fromUtf8(e.what()));
  }
}

void TDesignerWindow::ShowPackages() {
  QDialog dialog(this);
  dialog.setWindowTitle("Packages");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget;
  for (const auto& package : FPackages) {
    list->addItem(Q(package->Description()) + "\n    " + Q(package->FileName()));
  }
  if (FPackages.empty()) list->addItem("No packages are loaded.");
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(480, 240);
  dialog.exec();
}

void TDesignerWindow::SelectionChanged() {
  const std::vector<TComponent*> inspected = FSurface.Inspected();
  QString text;
  // One component reads like Button1: TButton, three read 3 components, none leaves the label
  // blank.
  if (inspected.size() == 1) {
    text = Q(inspected.front()->Name()) + ": " + Q(inspected.front()->ClassName());
  } else if (!inspected.empty()) {
    text = QString::number(inspected.size()) + " components";
  }
  FSelected->setText(text);
  FInspector->Inspect(inspected, &FSurface);
}

void TDesignerWindow::UpdateTitle() {
  // A changed form from /tmp/main.dfm reads Nestora Designer - main.dfm *.
  QString title = Title;
  title += " - " + (FFileName.isEmpty() ? QString("Untitled") : QFileInfo(FFileName).fileName());
  if (FSurface.IsModified()) title += " *";
  setWindowTitle(title);
}

void TDesignerWindow::Warn(const QString& text) { QMessageBox::warning(this, Title, text); }

bool TDesignerWindow::MaybeSave() {
  if (!FSurface.IsModified()) return true;
  const auto answer = QMessageBox::question(
      this, Title, "The form has changed. Save the changes?",
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  // Save's own result counts: a cancelled file dialog or a failed write returns false, and the
  // caller stops before the unsaved form is lost.
  if (answer == QMessageBox::Save) return Save();
  return answer == QMessageBox::Discard;
}

void TDesignerWindow::NewForm() {
  if (!MaybeSave()) return;
  FSurface.NewForm();
  // Without a name the next Save asks for one and does not write over the previous form's file.
  FFileName.clear();
  UpdateTitle();
}

void TDesignerWindow::OpenFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Exception("Cannot read " + fileName.toStdString() + ": " +
                    file.errorString().toStdString());
  }
  const QByteArray text = file.readAll();
  FSurface.OpenForm(text.toStdString());
  // Set only once OpenForm has returned; if it throws, the old form keeps its name, and a later
  // Save does not write it over the file that failed to load.
  FFileName = fileName;
  UpdateTitle();
}

void TDesignerWindow::Open() {
  if (!MaybeSave()) return;
  const QString file = QFileDialog::getOpenFileName(this, "Open Form", {}, FormFilter);
  if (file.isEmpty()) return;
  try {
    OpenFile(file);
  } catch (const std::exception& e) {
    Warn(QString::fromUtf8(e.what()));
  }
}

bool TDesignerWindow::SaveFile(const QString& fileName) {
  // Written beside the target and renamed over it, so that a failed save
  // leaves the old file whole.
  const QString temporary = fileName + ".saving";
  QFile file(temporary);
  const QByteArray text = QByteArray::fromStdString(FSurface.FormText());
  // QFile buffers what it is given, so a full disk may show only at flush; the three tests
  // together make sure the whole text was handed to the system before the rename.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
      !file.flush()) {
    Warn("Cannot write " + fileName + ": " + file.errorString());
    file.remove();
    return false;
  }
  file.close();
  // On POSIX systems std::rename replaces an existing target, which QFile::rename refuses to do.
  if (std::rename(temporary.toLocal8Bit().constData(), fileName.toLocal8Bit().constData()) != 0) {
    Warn("Cannot write " + fileName);
    QFile::remove(temporary);
    return false;
  }
  // The name comes first, so that a title rebuilt on the surface's Changed signal shows the new
  // file.
  FFileName = fileName;
  FSurface.SetModified(false);
  statusBar()->showMessage("Saved " + fileName);
  return true;
}

bool TDesignerWindow::Save() { return FFileName.isEmpty() ? SaveAs() : SaveFile(FFileName); }

bool TDesignerWindow::SaveAs() {
  QString file = QFileDialog::getSaveFileName(this, "Save Form", FFileName, FormFilter);
  if (file.isEmpty()) return false;
  // main becomes main.dfm, while main.txt keeps its suffix.
  if (QFileInfo(file).suffix().isEmpty()) file += ".dfm";
  return SaveFile(file);
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  if (MaybeSave()) {
    event->accept();
    // The form's window is no reason to stay (quit would ask it, and it
    // refuses to close).
    QCoreApplication::exit(0);
  } else {
    event->ignore();
  }
}

QImage TDesignerWindow::Screenshot() const {
  std::vector<QWidget*> windows = {const_cast<TDesignerWindow*>(this)};
  if (QWidget* form = FSurface.FormWidget()) windows.push_back(form);
  QRect area;
  // The area spans both windows: with this one at 20, 40 sized 400 by 640 and the form at 440, 60
  // sized 320 by 240, the picture is 740 by 640 and the form is drawn at 420, 20. Geometry leaves
  // out the window frames, and uncovered parts keep the grey fill.
  for (QWidget* w : windows) area |= w->geometry();
  QImage image(area.size(), QImage::Format_RGB32);
  image.fill(QColor(0x3c, 0x3f, 0x41));
  QPainter painter(&image);
  for (QWidget* w : windows)
    painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
  return image;
}
