/*
 * Shows property editors as rows of a two-column tree and carries edits back to them. FEditors
 * owns the editors and each row keeps a bare pointer to its own, so Inspect replaces rows and
 * editors together. Inline edits go from the delegate through ApplyText, dialogs through
 * RunDialog; both end in Guarded, which reports a failure, then reads every row anew and calls
 * OnChanged.
 */
#include "object_inspector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int EditorRole = Qt::UserRole + 1;
constexpr const char* DialogButtonName = "dialogButton";
constexpr const char* ValueLabelName = "value";

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Inline editing of the value column through the row's property editor.
class TValueDelegate : public QStyledItemDelegate {
 public:
  explicit TValueDelegate(TObjectInspector& inspector)
      : QStyledItemDelegate(&inspector), FInspector(inspector) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    QTreeWidgetItem* item = Item(index);
    TPropertyEditor* editor = item ? FInspector.EditorOf(item) : nullptr;
    // The editable flag holds for the whole row, so the column test is what keeps property names
    // from being edited.
    if (!editor || index.column() != 1) return nullptr;
    const TPropertyAttributes attributes = editor->GetAttributes();
    if (attributes.Contains(paReadOnly)) return nullptr;
    if (attributes.Contains(paValueList)) {
      auto* box = new QComboBox(parent);
      std::vector<std::string> values;
      editor->GetValues([&](const std::string& v) { values.push_back(v); });
      // Sorted before the blank entry goes in, so that the blank stays at the top.
      if (attributes.Contains(paSortList)) std::sort(values.begin(), values.end());
      const TTypeKind kind = editor->GetPropInfo().Kind();
      // A reference or an event may be set to none.
      if (kind == TTypeKind::Class || kind == TTypeKind::Method) values.insert(values.begin(), "");
      for (const std::string& v : values) box->addItem(Q(v));
      box->setCurrentText(Q(editor->GetValue()));
      // A choice is applied at once.
      QObject::connect(box, &QComboBox::activated, box, [this, box] {
        // commitData makes the view call setModelData, which reads the box, so it has to come
        // before closeEditor. Both are non-const signals, hence the casts in this const method.
        const_cast<TValueDelegate*>(this)->commitData(box);
        const_cast<TValueDelegate*>(this)->closeEditor(box);
      });
      return box;
    }
    auto* line = new QLineEdit(parent);
    line->setMaxLength(editor->GetEditLimit());
    return line;
  }
  void setEditorData(QWidget* widget, const QModelIndex& index) const override {
    TPropertyEditor* editor = FInspector.EditorOf(Item(index));
    // A combo box got its text in createEditor; only a line edit is filled here, from the editor
    // and not from the cell.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setText(Q(editor->GetValue()));
  }
  void setModelData(QWidget* widget, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) text = line->text();
    if (auto* box = qobject_cast<QComboBox*>(widget)) text = box->currentText();
    // The model is not written here: RefreshValues fills the cell after the editor has taken or
    // refused the text, so a refused text does not stay in the row.
    FInspector.ApplyText(Item(index), text);
  }

 private:
  QTreeWidgetItem* Item(const QModelIndex& index) const {
    // The tree widget's model keeps the item in its indexes; an invalid index gives null, for
    // which EditorOf returns null too.
    return static_cast<QTreeWidgetItem*>(index.internalPointer());
  }

  TObjectInspector& FInspector;
};

}  // namespace

TObjectInspector::TObjectInspector(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderLabels({"Property", "Value"});
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->resizeSection(0, 140);
  // The view does not own its delegate; the delegate's parent, this inspector, deletes it.
  setItemDelegate(new TValueDelegate(*this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed);
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
}

TObjectInspector::~TObjectInspector() = default;

void TObjectInspector::Inspect(const std::vector<TComponent*>& selection, TFormDesigner* designer) {
  // Rows go first, as they point to the editors freed next.
  clear();
  FEditors.clear();
  for (auto& editor : GetComponentProperties(selection, designer)) {
    AddRow(nullptr, std::move(editor));
  }
}

void TObjectInspector::AddRow(QTreeWidgetItem* parent, std::unique_ptr<TPropertyEditor> editor) {
  TPropertyEditor* raw = editor.get();
  // The vector may move its unique_ptrs as it grows, but not the editors, so raw stays valid until
  // Inspect clears FEditors.
  FEditors.push_back(std::move(editor));
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, Q(raw->GetName()));
  item->setData(0, EditorRole, QVariant::fromValue(reinterpret_cast<quintptr>(raw)));
  const TPropertyAttributes attributes = raw->GetAttributes();
  // A dialog row is edited through its button only.
  if (!attributes.Contains(paReadOnly) && !attributes.Contains(paDialog)) {
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  if (attributes.Contains(paDialog)) {
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 0, 0, 0);
    auto* value = new QLabel;
    value->setObjectName(ValueLabelName);
    layout->addWidget(value, 1);
    auto* button = new QToolButton;
    button->setObjectName(DialogButtonName);
    button->setText("...");
    button->setToolTip("Edit " + Q(raw->GetName()));
    layout->addWidget(button);
    // The item is already in the tree, which setItemWidget needs; the tree then owns cell.
    setItemWidget(item, 1, cell);
    connect(button, &QToolButton::clicked, this, [this, item] { RunDialog(item); });
  }
  ShowValue(item);
  if (attributes.Contains(paSubProperties)) {
    // Sub-editors come through this same method with item as their parent, so rows nest as deep as
    // the attributes ask.
    raw->GetProperties([&](std::unique_ptr<TPropertyEditor> sub) { AddRow(item, std::move(sub)); });
  }
}

TPropertyEditor* TObjectInspector::EditorOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  return reinterpret_cast<TPropertyEditor*>(item->data(0, EditorRole).value<quintptr>());
}

QTreeWidgetItem* TObjectInspector::Row(const QString& name) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->text(0) == name) return topLevelItem(i);
  }
  return nullptr;
}

void TObjectInspector::ShowValue(QTreeWidgetItem* item) {
  TPropertyEditor* editor = EditorOf(item);
  const QString value = Q(editor->GetValue());
  // While a row is being edited, its cell widget is the editor.
  QWidget* cell = itemWidget(item, 1);
  if (auto* label = cell ? cell->findChild<QLabel*>(ValueLabelName) : nullptr) {
    label->setText(value);
  } else {
    item->setText(1, value);
  }
}

void TObjectInspector::RefreshValues() {
  // Nested rows are visited too, since setting one property can change what others show.
  for (QTreeWidgetItemIterator it(this); *it; ++it) ShowValue(*it);
}

void TObjectInspector::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    QMessageBox::warning(this, "Nestora Designer", QString::fromUtf8(e.what()));
  }
  // Reached after a failure too, so a refused value gives way to the one the editor reports.
  RefreshValues();
  if (OnChanged) OnChanged();
}

void TObjectInspector::ApplyText(QTreeWidgetItem* item, const QString& text) {
  TPropertyEditor* editor = EditorOf(item);
  // Text equal to the current value ends here: leaving an editor without a change sets nothing and
  // tells nobody.
  if (!editor || Q(editor->GetValue()) == text) return;
  Guarded([&] { editor->SetValue(text.toStdString()); });
}

void TObjectInspector::RunDialog(QTreeWidgetItem* item) {
  TPropertyEditor* editor = EditorOf(item);
  if (!editor) return;
  // There is no comparison as in ApplyText: the refresh and OnChanged follow even if Edit changed
  // nothing.
  Guarded([&] { editor->Edit(); });
}
