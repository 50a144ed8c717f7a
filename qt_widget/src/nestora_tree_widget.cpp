/*
 * Wraps the hosted control in a QWidget, translating host paths, options and sort settings to the
 * control's own types and back. The control calls SelectionChanged, Activated and
 * ContextMenuAsked, which emit the Qt signals. FControl is set from early in the constructor until
 * the destructor clears it, and code that may run outside that span tests it first.
 */
#include "qt_widget/nestora_tree_widget.h"

#include <QResizeEvent>
#include <QTreeView>

#include "hosted_nestora.h"
#include "shellapi/host_paths.h"
#include "vcl/qt_back_end.h"

namespace {

QString HostPath(const std::string& windowsPath) {
  return QString::fromStdString(WindowsPathToHost(windowsPath));
}

std::string WindowsPath(const QString& hostPath) {
  return HostPathToWindows(hostPath.toStdString());
}

}  // namespace

NestoraTreeWidget::NestoraTreeWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // FControl is set before the window is made, so a selection change while the tree is built
  // already finds it in SelectionChanged.
  FControl = new THostedNestora(*this);
  FControl->SetParentWindow(QtWindowHandle(this));
  FControl->SetBounds(0, 0, width(), height());
  // Making the window builds the tree.
  FControl->HandleNeeded();
  QTreeView* view = QtTreeViewOf(*FControl);
  setFocusPolicy(view->focusPolicy());
  // Focus given to this widget goes on to the tree view, which handles the keys.
  setFocusProxy(view);
  view->setFont(font());
}

NestoraTreeWidget::~NestoraTreeWidget() {
  THostedNestora* control = FControl;
  // Freeing the control can still call back into this widget. With FControl null, those calls
  // return without reading a control that is half gone or emitting signals.
  FControl = nullptr;  // nothing more is told while it goes
  TComponent::Free(control);
}

TNestora* NestoraTreeWidget::control() const { return FControl; }

QString NestoraTreeWidget::rootDirectory() const {
  // Empty whenever the root is a special folder, also one other than the desktop that was chosen
  // through control().
  return FControl->RootUsePIDL() ? QString() : HostPath(FControl->RootDir());
}

void NestoraTreeWidget::setRootDirectory(const QString& path) {
  if (path.isEmpty()) {
    FControl->SetRootPidl(PIDL_DESKTOP);
    FControl->SetRootUsePidl(true);
    return;
  }
  const std::string dir = WindowsPath(path);
  // Outside every drive the control's own fallback (C:\) applies.
  FControl->SetRootDir(dir.empty() ? "C:\\" : dir);
  FControl->SetRootUsePidl(false);
}

NestoraTreeWidget::Options NestoraTreeWidget::options() const {
  const TVisOptions o = FControl->Options();
  Options value;
  value.setFlag(Folders, o.Contains(TF_FOLDERS));
  value.setFlag(Files, o.Contains(TF_NONFOLDERS));
  value.setFlag(Hidden, o.Contains(TF_HIDDEN));
  return value;
}

void NestoraTreeWidget::setOptions(Options value) {
  // Starts from an empty set, so a kind missing from value is switched off. SetOptions returns
  // early when the set is unchanged.
  TVisOptions o;
  if (value.testFlag(Folders)) o.Include(TF_FOLDERS);
  if (value.testFlag(Files)) o.Include(TF_NONFOLDERS);
  if (value.testFlag(Hidden)) o.Include(TF_HIDDEN);
  FControl->SetOptions(o);
}

QString NestoraTreeWidget::fileMask() const {
  return QString::fromStdString(FControl->GetFileMask());
}

void NestoraTreeWidget::setFileMask(const QString& masks) {
  FControl->SetFileMask(masks.toStdString());
}

bool NestoraTreeWidget::fileMaskUse() const { return FControl->FileMaskUse(); }
void NestoraTreeWidget::setFileMaskUse(bool value) { FControl->SetFileMaskUse(value); }

NestoraTreeWidget::SortType NestoraTreeWidget::sortType() const {
  // The cast relies on SortType and TFileSortType listing the columns in the same order:
  // SortByDate and so_Date are both 3. A change to one enumeration needs the same change in the
  // other.
  return static_cast<SortType>(FControl->FileSortType());
}

void NestoraTreeWidget::setSortType(SortType value) {
  FControl->SetFileSortType(static_cast<TFileSortType>(value));
}

Qt::SortOrder NestoraTreeWidget::sortOrder() const {
  return FControl->FileSortOrder() == so_Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void NestoraTreeWidget::setSortOrder(Qt::SortOrder value) {
  FControl->SetFileSortOrder(value == Qt::AscendingOrder ? so_Ascending : so_Descending);
}

QString NestoraTreeWidget::selectedPath() const { return HostPath(FControl->GetPath()); }

void NestoraTreeWidget::setSelectedPath(const QString& path) {
  const std::string windowsPath = WindowsPath(path);
  // A path that converts to nothing leaves the selection alone.
  if (!windowsPath.empty()) FControl->SetPath(windowsPath);
}

QSize NestoraTreeWidget::sizeHint() const { return QtTreeViewOf(*FControl)->sizeHint(); }

QSize NestoraTreeWidget::minimumSizeHint() const {
  return QtTreeViewOf(*FControl)->minimumSizeHint();
}

void NestoraTreeWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The control fills the whole widget, so its origin stays at 0, 0 and only the size follows.
  FControl->SetBounds(0, 0, event->size().width(), event->size().height());
}

void NestoraTreeWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The tree shows the host's font, as any child widget of Qt does, also
  // where the back end would give it the control's own.
  if (event->type() == QEvent::FontChange && FControl) QtTreeViewOf(*FControl)->setFont(font());
}

void NestoraTreeWidget::SelectionChanged() {
  if (!FControl) return;
  const QString path = selectedPath();
  // The control reports every change of node, but only a new path is signalled. Moving from Trash
  // to a printer, both with the empty path, emits nothing.
  if (path == FLastPath) return;
  // Stored before the signal: a slot that selects another item comes back into this method, which
  // must compare with the path being announced now.
  FLastPath = path;
  Q_EMIT pathChanged(path);
}

// Not filtered by path as the selection is, so activating the same item twice signals twice.
void NestoraTreeWidget::Activated(const std::string& windowsPath) {
  if (FControl) Q_EMIT itemActivated(HostPath(windowsPath));
}

void NestoraTreeWidget::ContextMenuAsked(const std::string& windowsPath, QPoint globalPos) {
  if (FControl) Q_EMIT contextMenuRequested(HostPath(windowsPath), globalPos);
}
