/*
 * Puts forms and panels on screen as Qt widgets and carries events back to their controls. The
 * peer makes the widget and applies the control's state; the widget forwards its input to the
 * control's handle, and reports moves and resizes through the peer. Widget and peer point at each
 * other but may end at different times, so the peer cuts the link before it retires the widget.
 */
#include "window_peer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>

#include "foreign_windows.h"
#include "input.h"
#include "qt_back_end.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

// Shift+Tab counts too, since Qt reports it as Backtab; Ctrl+Tab and Alt+Tab do not, so they are
// offered to the control.
bool MovesFocus(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

}  // namespace

QWidget* ParentWidgetOf(TWinControl& control) {
  TWinControl* parent = control.Parent();
  if (!parent && control.ParentWindow()) {
    if (QWidget* host = ForeignWidgetOf(control.ParentWindow())) return host;
    throw Exception("The control's parent window no longer exists");
  }
  if (!parent) return nullptr;
  auto* peer = dynamic_cast<TQtPeer*>(parent->Peer());
  return peer ? peer->ClientWidget() : nullptr;
}

void RetireWidget(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

TQtWindow::TQtWindow(HWND handle, TQtWindowPeer* peer, QWidget* parent)
    : QWidget(parent), FHandle(handle), FPeer(peer) {
  setFocusPolicy(Qt::ClickFocus);
}

void TQtWindow::closeEvent(QCloseEvent* event) {
  // The form decides (OnClose) and hides itself; closing the main form
  // ends the application's Run.
  event->ignore();
  SendMessage(FHandle, WM_CLOSE, 0, 0);
}

void TQtWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (FPeer) FPeer->WidgetGeometryChanged();
}

void TQtWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FPeer) FPeer->WidgetGeometryChanged();
}

bool TQtWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // Qt updates its own focus state first; the control is told afterwards, and its answer does
      // not change the result.
      const bool handled = QWidget::event(event);
      ForwardInput(FHandle, *event);
      return handled;
    }
    case QEvent::KeyPress:
      // Tab moves the focus along Qt's chain, as in any of its windows.
      if (MovesFocus(static_cast<const QKeyEvent&>(*event))) return QWidget::event(event);
      break;
    default:
      break;
  }
  if (!ForwardInput(FHandle, *event)) return QWidget::event(event);
  // The parent window must not hear the key or click as well.
  event->accept();
  return true;
}

// The controls make their context-menu requests from the right button and
// the keys themselves.
void TQtWindow::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

TQtWindowPeer::TQtWindowPeer(TWinControl& control) : TQtPeerBase(control) {
  auto* window = new TQtWindow(control.Handle(), this, ParentWidgetOf(control));
  // Without this, Qt could end the event loop by itself when the last window closes.
  if (window->isWindow()) window->setAttribute(Qt::WA_QuitOnClose, false);
  Adopt(window);
  // Must follow Adopt, because SetBorderStyle works on FWidget. Panels are no forms and skip it.
  if (auto* form = dynamic_cast<TCustomForm*>(&control)) SetBorderStyle(form->BorderStyle());
}

void TQtWindowPeer::SetBounds(const TRect& bounds) {
  // The fixed limits have to move first: setGeometry is held within them and would keep the old
  // size.
  if (FFixedSize) FWidget->setFixedSize(std::max(0, bounds.Width()), std::max(0, bounds.Height()));
  TQtPeerBase::SetBounds(bounds);
}

void TQtWindowPeer::SetMinimumSize(TSize size) {
  if (!FFixedSize) TQtPeerBase::SetMinimumSize(size);
}

void TQtWindowPeer::SetBorderStyle(TBorderStyle style) {
  if (!FWidget->isWindow()) return;
  const bool dialog = style == bsDialog;
  if (dialog == FFixedSize) return;
  FFixedSize = dialog;
  // Read before the flags change, as the widget no longer counts as visible afterwards.
  const bool shown = FWidget->isVisible();
  if (dialog) {
    FWidget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    FWidget->setFixedSize(FWidget->size());
  } else {
    FWidget->setWindowFlags(Qt::Window);
    // Undoes setFixedSize, which had set both the minimum and the maximum.
    FWidget->setMinimumSize(0, 0);
    FWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (shown) FWidget->show();  // new flags hide a window
}

TQtWindowPeer::~TQtWindowPeer() {
  // Events may still reach the widget before Qt deletes it; with the link cut they no longer call
  // this peer. The pointer is null if Qt has already deleted the widget.
  if (auto* window = static_cast<TQtWindow*>(FWidget.data())) window->Detach();
  Retire();
}
