// The item model Qt's tree view reads: our TTreeNodes as they stand, one
// column, each index pointing at its node. The model never changes the
// nodes itself except through the view (a committed label edit); the
// tree's peer tells it when and how the nodes changed.
#pragma once

#include <QAbstractItemModel>

#include "node_icons.h"
#include "vcl/tree_view.h"

class TTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  TTreeModel(TCustomTreeView& view, TNodeIcons& icons);

  TTreeNode* NodeOf(const QModelIndex& index) const;
  // Invalid for nullptr (the top level).
  QModelIndex IndexOf(TTreeNode* node) const;
  // The node whose images the model is reading (OnGetImageIndex may set
  // them while it does); nullptr when none.
  TTreeNode* Reading() const { return FReading; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A committed label edit: the view's OnEdited decides the text; false
  // when the node did not take the text typed.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The notifications, for the peer. parent nullptr is the top level.
  void BeginInsert(TTreeNode* parent, int row);
  void EndInsert() { endInsertRows(); }
  void BeginRemove(TTreeNode* parent, int first, int last);
  void EndRemove() { endRemoveRows(); }
  void BeginReorder(TTreeNode* parent);
  void EndReorder(TTreeNode* parent);
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void RowsChanged(TTreeNode* parent, int first, int last, const QList<int>& roles = {});

 private:
  TTreeNode* ChildOf(TTreeNode* parent, int row) const;
  int ChildCount(TTreeNode* parent) const;

  TCustomTreeView& FView;
  TNodeIcons& FIcons;
  mutable TTreeNode* FReading = nullptr;
};
