// Plain windows: forms (top-level windows) and panels.
#pragma once

#include <QWidget>

#include "widget_peer.h"

class TQtWindowPeer;

// Hands input to the control as window messages.
class TQtWindow : public QWidget {
 public:
  TQtWindow(HWND handle, TQtWindowPeer* peer, QWidget* parent);
  void Detach() { FPeer = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  HWND FHandle;
  TQtWindowPeer* FPeer;
};

class TQtWindowPeer : public TQtPeerBase<TWindowPeer> {
 public:
  explicit TQtWindowPeer(TWinControl& control);
  ~TQtWindowPeer() override;

  // A dialog frame keeps the window at the size its form gives it.
  void SetBounds(const TRect& bounds) override;
  // A dialog's frame keeps its fixed size.
  void SetMinimumSize(TSize size) override;
  void SetBorderStyle(TBorderStyle style) override;

 private:
  bool FFixedSize = false;
};
