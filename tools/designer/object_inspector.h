// The object inspector: one row per published property of the inspected
// components, from their property editors. A row shows GetValue, is
// edited inline (a list of GetValues where the editor has paValueList,
// text otherwise, nothing for paReadOnly), has a dialog button that calls
// Edit where paDialog is set, and rows below it where paSubProperties is.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/design_intf.h"

class TObjectInspector : public QTreeWidget {
 public:
  explicit TObjectInspector(QWidget* parent = nullptr);
  ~TObjectInspector() override;

  // Rows for the selection; none for an empty one.
  void Inspect(const std::vector<TComponent*>& selection, TFormDesigner* designer);
  // Shows every row's value anew.
  void RefreshValues();

  // The top-level row of a property; nullptr when it is not shown.
  QTreeWidgetItem* Row(const QString& name) const;
  TPropertyEditor* EditorOf(const QTreeWidgetItem* item) const;
  // Sets the row's value from text, telling the user of a bad value.
  void ApplyText(QTreeWidgetItem* item, const QString& text);
  // The row's dialog: its editor's Edit.
  void RunDialog(QTreeWidgetItem* item);

  // Told after a value changed through a row.
  std::function<void()> OnChanged;

 private:
  void AddRow(QTreeWidgetItem* parent, std::unique_ptr<TPropertyEditor> editor);
  void ShowValue(QTreeWidgetItem* item);
  // Runs an editor's action; a failure is shown, not passed on.
  void Guarded(const std::function<void()>& action);

  std::vector<std::unique_ptr<TPropertyEditor>> FEditors;
};
