/*
 * Starts Qt for the back end and gives it window lookup, cursors, event loops and posted events. A
 * static initialiser registers the factory, and the constructor makes sure that a QApplication
 * exists before the icon theme and the program icon are set up. Handles lead to widgets through
 * their control's peer, and posted work runs later from the application's event queue.
 */
#include "qt_back_end.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include "cursors.h"
#include "foreign_windows.h"
#include "icon_theme.h"
#include "program_icon.h"
#include "tree_peer.h"
#include "vcl/forms.h"
#include "vcl/messages.h"
#include "vcl/qt_back_end.h"
#include "window_peer.h"

namespace {

const bool registered = [] {
  RegisterBackEnd("qt", 10, [] { return std::make_unique<TQtBackEnd>(); });
  return true;
}();

// A QApplication of our own when the program made none. It keeps argc and
// argv for its whole life, and lives as long as the process.
void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "nestora";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  // Forms end the program through the application's Run, not Qt's.
  app->setQuitOnLastWindowClosed(false);
}

}  // namespace

QWidget* WidgetOfHandle(HWND hwnd) {
  TWinControl* control = FindControl(hwnd);
  if (!control) return ForeignWidgetOf(hwnd);
  auto* peer = dynamic_cast<TQtPeer*>(control->Peer());
  return peer ? peer->Widget() : nullptr;
}

QWidget* QtWidgetOf(TWinControl& control) {
  // Checked before HandleNeeded, so that asking under another back end does not make a handle for
  // nothing.
  if (!dynamic_cast<TQtBackEnd*>(&BackEnd())) return nullptr;
  control.HandleNeeded();
  auto* peer = dynamic_cast<TQtPeer*>(control.Peer());
  return peer ? peer->Widget() : nullptr;
}

QTreeView* QtTreeViewOf(TCustomTreeView& view) {
  return dynamic_cast<QTreeView*>(QtWidgetOf(view));
}

TQtBackEnd::TQtBackEnd() {
  (void)registered;
  EnsureApplication();
  SetUpIconTheme();
  SetUpProgramIcon();
}

TQtBackEnd::~TQtBackEnd() {
  if (FOverrideCursor) QApplication::restoreOverrideCursor();
}

std::unique_ptr<TWindowPeer> TQtBackEnd::CreateWindowPeer(TWinControl& control) {
  return std::make_unique<TQtWindowPeer>(control);
}

std::unique_ptr<TTreeViewPeer> TQtBackEnd::CreateTreeViewPeer(TCustomTreeView& view) {
  return std::make_unique<TQtTreePeer>(view);
}

void TQtBackEnd::SetCursor(TCursor cursor) {
  // Qt keeps override cursors on a stack. FOverrideCursor records the single entry pushed here:
  // the first shape pushes it, later ones replace it, and crDefault pops it, so any number of
  // shapes needs one restore.
  if (cursor == crDefault) {
    if (FOverrideCursor) QApplication::restoreOverrideCursor();
    FOverrideCursor = false;
    return;
  }
  const QCursor shape(CursorShapeOf(cursor));
  if (FOverrideCursor) {
    QApplication::changeOverrideCursor(shape);
  } else {
    QApplication::setOverrideCursor(shape);
    FOverrideCursor = true;
  }
}

void TQtBackEnd::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TQtBackEnd::Run() {
  QEventLoop loop;
  // Runs can nest. Quit ends the loop in FLoop, which is the innermost, and the outer one is put
  // back once this loop returns.
  QPointer<QEventLoop> outer = FLoop;
  FLoop = &loop;
  loop.exec();
  FLoop = outer;
}

// done is asked before each wait, and the wait sleeps until an event arrives, so whatever makes
// done true has to come with an event.
void TQtBackEnd::RunModal(TCustomForm& form, const std::function<bool()>& done) {
  // Handlers run by the loop below may destroy the window; the guarded pointer then turns null and
  // the reset of the modality is skipped.
  QPointer<QWidget> window = WidgetOfHandle(form.Handle());
  if (window && window->windowModality() != Qt::ApplicationModal) {
    // Modality is taken when a window is shown.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
  }
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (window) window->setWindowModality(Qt::NonModal);
}

void TQtBackEnd::Quit() {
  if (FLoop) FLoop->quit();
}

void TQtBackEnd::Post(std::function<void()> event) {
  // The zero timer runs the event from the event loop, never inside this call.
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [event = std::move(event)] { DispatchGuarded(event); });
}

bool TQtBackEnd::PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // True means that the message was queued, not that it was handled. The arguments are copied into
  // the call, so a pointer carried in wParam or lParam has to stay valid until the message is
  // delivered.
  return QMetaObject::invokeMethod(
      app, [=] { SendMessage(hwnd, msg, wParam, lParam); }, Qt::QueuedConnection);
}
