#include "label_editor.h"

#include <QLineEdit>
#include <QString>
#include <algorithm>

void SelectLabelPart(QWidget* editor, const std::string& text, std::size_t bytes) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return;
  // The view counts in bytes of UTF-8, the line editor in UTF-16 units.
  const qsizetype units =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(bytes, text.size()))).size();
  line->setSelection(0, units);
}
