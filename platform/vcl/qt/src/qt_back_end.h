// The back end on Qt 6 Widgets.
#pragma once

#include <QEventLoop>
#include <QPointer>

#include "vcl/peer.h"

class QWidget;

class TQtBackEnd : public TBackEnd {
 public:
  TQtBackEnd();
  ~TQtBackEnd() override;

  const char* Name() const override { return "qt"; }
  std::unique_ptr<TWindowPeer> CreateWindowPeer(TWinControl& control) override;
  std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TCustomTreeView& view) override;
  // The standard controls' peers and metrics: control_peers.cpp.
  std::unique_ptr<TWindowPeer> CreateControlPeer(TWinControl& control, TControlKind kind) override;
  TSize TextExtent(const TFont& font, const std::string& text) const override;
  TRect ScreenRect() const override;
  int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override;
  int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT flags) override;
  // item_dialogs.cpp
  void ShowProperties(HWND owner, const std::string& title,
                      const std::vector<ItemFact>& facts) override;
  bool SetClipboardText(const std::string& text) override;
  // Any thread: queued to the application's (the GUI) thread.
  bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  void SetCursor(TCursor cursor) override;
  // system_drag.cpp
  int DragDistance() const override;
  bool StartSystemDrag(TWinControl& source, const TDragData& data) override;
  void ProcessMessages() override;
  void Run() override;
  // Makes the form's window application-modal while the loop runs.
  void RunModal(TCustomForm& form, const std::function<bool()>& done) override;
  void Quit() override;
  void Post(std::function<void()> event) override;
  // screenshot.cpp
  bool SaveScreenshot(TWinControl& control, const std::string& file) override;

 private:
  bool FOverrideCursor = false;
  QPointer<QEventLoop> FLoop;
};

class QMimeData;
// The data a system drag offers for the files: their URIs and paths.
QMimeData* MimeDataOfDrag(const TDragData& data);

// The widget of the window with this handle; nullptr for none.
QWidget* WidgetOfHandle(HWND hwnd);
