/*
 * Shows a Win32-style menu as a QMenu and returns the identifier of the chosen command, or 0 for
 * none. Fill copies the HMENU into Qt actions, with submenus by recursion, on each call, so the
 * popup reflects the menu's state at that moment.
 */
#include <QMenu>

#include "node_icons.h"
#include "qt_back_end.h"
#include "winapi/menu.h"

namespace {

// The item's freedesktop icon (an application's in Open With), or none.
QIcon ItemIcon(HMENU menu, int index) {
  const std::string name = GetMenuItemIconName(menu, index);
  return name.empty() ? QIcon() : ThemeIcon(QString::fromStdString(name));
}

// The menu's items as Qt actions; the command identifier rides in the
// action's data.
void Fill(QMenu& target, HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    const QString text = QString::fromStdString(GetMenuText(menu, i));
    if (state & MF_SEPARATOR) {
      target.addSeparator();
      continue;
    }
    const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
    // An entry with a submenu only opens its child, so it gets no identifier in its data, and its
    // checked and default states are not looked at.
    if (HMENU sub = GetSubMenu(menu, i)) {
      QMenu* child = target.addMenu(ItemIcon(menu, i), text);
      child->setEnabled(enabled);
      Fill(*child, sub);
      continue;
    }
    QAction* action = target.addAction(ItemIcon(menu, i), text);
    action->setData(static_cast<uint>(GetMenuItemID(menu, i)));
    action->setEnabled(enabled);
    if (state & MF_CHECKED) {
      // Only a checked item is made checkable; the others stay plain commands.
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (state & MF_DEFAULT) target.setDefaultAction(action);
  }
}

}  // namespace

int TQtBackEnd::TrackPopupMenu(HMENU menu, UINT /*flags*/, int x, int y, HWND owner) {
  QMenu popup(WidgetOfHandle(owner));
  Fill(popup, menu);
  if (popup.isEmpty()) return 0;
  // Takes global screen coordinates and blocks until the popup closes; a dismissed popup gives
  // null.
  QAction* chosen = popup.exec(QPoint(x, y));
  return chosen ? static_cast<int>(chosen->data().toUInt()) : 0;
}
