/*
 * Keeps a two-way table between a host program's widgets and the handles made for them, so that a
 * widget asked about again gets the same handle.
 */
#include "foreign_windows.h"

#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "vcl/peer.h"
#include "vcl/qt_back_end.h"

namespace {

struct ForeignWindows {
  std::unordered_map<HWND, QPointer<QWidget>> Widgets;
  std::unordered_map<const QObject*, HWND> Handles;
};

ForeignWindows& Foreign() {
  static ForeignWindows table;
  return table;
}

}  // namespace

HWND QtWindowHandle(QWidget* widget) {
  ForeignWindows& table = Foreign();
  if (auto it = table.Handles.find(widget); it != table.Handles.end()) return it->second;
  const HWND handle = NewForeignWindowHandle();
  table.Widgets.emplace(handle, widget);
  table.Handles.emplace(widget, handle);
  // Both entries go together, or a new widget at the same address would inherit the old handle.
  // The dying object serves only as a key here.
  QObject::connect(widget, &QObject::destroyed, [handle](QObject* gone) {
    Foreign().Widgets.erase(handle);
    Foreign().Handles.erase(gone);
  });
  return handle;
}

QWidget* ForeignWidgetOf(HWND hwnd) {
  const ForeignWindows& table = Foreign();
  auto it = table.Widgets.find(hwnd);
  return it == table.Widgets.end() ? nullptr : it->second.data();
}
