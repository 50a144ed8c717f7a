/*
 * Shows a Win32-style message box through QMessageBox and answers with the identifier of the
 * button pressed. The flags give a list of identifiers, ButtonOf turns each into a Qt standard
 * button, and after the modal exec() the clicked button is matched back to its identifier through
 * the same mapping.
 */
#include <QMessageBox>
#include <QPushButton>

#include "qt_back_end.h"
#include "vcl/forms.h"

namespace {

QMessageBox::StandardButton ButtonOf(int id) {
  switch (id) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

QMessageBox::Icon IconOf(UINT flags) {
  // The icon is one value inside the mask, not a set of independent bits, so the masked flags are
  // compared whole.
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int TQtBackEnd::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT flags) {
  QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::NoButton, WidgetOfHandle(owner));
  const std::vector<int> ids = MessageBoxButtons(flags);
  for (int id : ids) box.addButton(ButtonOf(id));
  box.setDefaultButton(ButtonOf(MessageBoxDefaultButton(flags)));
  // As the window system's boxes: Escape and closing mean Cancel, or the
  // only button; a Yes/No or Abort/Retry/Ignore box has to be answered.
  int escape = 0;
  // Zero stands for no escape button: OK/Cancel ends with IDCANCEL here, while Yes/No stays at 0.
  for (int id : ids) {
    if (id == IDCANCEL) escape = id;
  }
  if (ids.size() == 1) escape = ids.front();
  if (escape) box.setEscapeButton(ButtonOf(escape));
  box.exec();
  for (int id : ids) {
    if (box.clickedButton() && box.clickedButton() == box.button(ButtonOf(id))) return id;
  }
  // Reached when no listed button counts as clicked; a box without an escape button then answers
  // with its default.
  return escape ? escape : MessageBoxDefaultButton(flags);
}
