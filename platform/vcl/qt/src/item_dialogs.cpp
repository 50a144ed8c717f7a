// The shell's item dialogs: an item's facts, and the clipboard that Copy
// Location writes.
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "qt_back_end.h"

// Blocks in exec() until the dialog is closed. The dialog lives on the stack and, through Qt's
// parent links, takes the layouts, labels and buttons with it when it goes, so nothing made with
// new here is deleted by hand.
void TQtBackEnd::ShowProperties(HWND owner, const std::string& title,
                                const std::vector<ItemFact>& facts) {
  QDialog dialog(WidgetOfHandle(owner));
  dialog.setObjectName("PropertiesDialog");
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  for (const ItemFact& fact : facts) {
    auto* value = new QLabel(QString::fromStdString(fact.value));
    // Paths and names can be long and are worth copying.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // By default a label guesses its format, so a value such as <b>x</b> would lose its tags;
    // plain text shows it as it is.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    form->addRow(QString::fromStdString(fact.label + ":"), value);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // A Close button has the reject role: the box emits rejected for it, not accepted.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.setMinimumWidth(360);
  dialog.exec();
}

bool TQtBackEnd::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(QString::fromStdString(text));
  // Where the platform has a separate mouse selection, as X11 does, a middle click then pastes the
  // same text.
  if (clipboard->supportsSelection()) {
    clipboard->setText(QString::fromStdString(text), QClipboard::Selection);
  }
  return true;
}
