// What every peer of the Qt back end shares: a widget that shows the
// control's bounds, text, font, visibility, enabled state and cursor.
#pragma once

#include <QPointer>
#include <QWidget>

#include "control_peers.h"
#include "cursors.h"
#include "vcl/controls.h"
#include "vcl/peer.h"

class TQtPeer {
 public:
  virtual ~TQtPeer() = default;
  virtual QWidget* Widget() const = 0;
  // Where the control's client area is: children go here, and client
  // coordinates count from its corner.
  virtual QWidget* ClientWidget() const { return Widget(); }
};

// The widget of a control's parent, for a new child window; nullptr for a
// top-level window.
QWidget* ParentWidgetOf(TWinControl& control);
// Takes a peer's widget out of sight and deletes it once Qt is back in
// its event loop: the widget may be in one of its own event handlers.
void RetireWidget(QWidget* widget);

template <class Base>
class TQtPeerBase : public Base, public TQtPeer {
 public:
  explicit TQtPeerBase(TWinControl& control) : FControl(control) {}
  ~TQtPeerBase() override = default;

  QWidget* Widget() const override { return FWidget; }

  void SetBounds(const TRect& r) override {
    FApplyingBounds = true;
    FWidget->setGeometry(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
    FApplyingBounds = false;
  }
  void SetText(const std::string& text) override {
    if (FWidget->isWindow()) FWidget->setWindowTitle(QString::fromStdString(text));
  }
  void SetVisible(bool visible) override { FWidget->setVisible(visible); }
  void SetEnabled(bool enabled) override { FWidget->setEnabled(enabled); }
  void SetCursor(TCursor cursor) override {
    if (cursor == crDefault) {
      FWidget->unsetCursor();
    } else {
      FWidget->setCursor(CursorShapeOf(cursor));
    }
  }
  void SetFont(const TFont& font) override { FWidget->setFont(QtFontOf(font)); }
  void SetMinimumSize(TSize size) override { FWidget->setMinimumSize(size.cx, size.cy); }
  void SetFocus() override { FWidget->setFocus(Qt::OtherFocusReason); }
  void BringToFront() override { FWidget->raise(); }
  TPoint ClientOrigin() const override {
    const QPoint p = ClientWidget()->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
  }

  // A top-level window moved or resized by the user tells its control.
  void WidgetGeometryChanged() {
    if (FApplyingBounds || !FWidget->isWindow()) return;
    const QRect g = FWidget->geometry();
    FControl.SetBounds(g.x(), g.y(), g.width(), g.height());
  }

 protected:
  // The derived peer makes the widget, then calls this to show the
  // control's state.
  void Adopt(QWidget* widget) {
    FWidget = widget;
    SetBounds(FControl.BoundsRect());
    SetText(FControl.Text());
    SetEnabled(FControl.Enabled());
    SetCursor(FControl.Cursor());
    SetFont(ControlFont(FControl));
    SetVisible(FControl.Visible());
  }
  void Retire() {
    RetireWidget(FWidget);
    FWidget = nullptr;
  }

  TWinControl& FControl;
  QPointer<QWidget> FWidget;
  bool FApplyingBounds = false;
};
