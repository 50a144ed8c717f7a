/*
 * Presents the view's nodes to Qt as a one-column item model without copying them: each index
 * carries its node's pointer, and rows, parents and texts are read from the nodes on demand.
 * Edited text goes back through the view's EditFinished. The Begin methods must run before the
 * nodes change and the matching end after, as Qt's persistent indexes are brought up to date
 * between the two.
 */
#include "tree_model.h"

#include "vcl/forms.h"

namespace {

// How far index() looks ahead: a request for row 0 prefetches the node of row 8.
constexpr int kReadAheadRows = 8;

}  // namespace

TTreeModel::TTreeModel(TCustomTreeView& view, TNodeIcons& icons) : FView(view), FIcons(icons) {}

TTreeNode* TTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

// The row is the node's present one, so an index kept from here is out of date once the node
// moves. A null node gives the invalid index, which stands for the root.
QModelIndex TTreeModel::IndexOf(TTreeNode* node) const {
  return node ? createIndex(node->Index(), 0, node) : QModelIndex();
}

TTreeNode* TTreeModel::ChildOf(TTreeNode* parent, int row) const {
  TTreeNodes* nodes = FView.Items();
  // The look-ahead in index() relies on null past the end: of 10 rows, row 5 asks for row 13 and
  // prefetches nothing.
  if (row < 0 || row >= ChildCount(parent)) return nullptr;
  return parent ? parent->Item(row) : nodes->TopLevelItem(row);
}

int TTreeModel::ChildCount(TTreeNode* parent) const {
  return parent ? parent->Count() : FView.Items()->TopLevelCount();
}

QModelIndex TTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || (parent.isValid() && parent.column() != 0)) return {};
  TTreeNode* parentNode = NodeOf(parent);
  TTreeNode* child = ChildOf(parentNode, row);
  if (!child) return {};
  // Qt lays out an expanded node's rows in order and reads each row's node
  // (hasChildren): asking for the node some rows ahead lets those reads of
  // memory overlap instead of waiting one after the other.
  if (const TTreeNode* ahead = ChildOf(parentNode, row + kReadAheadRows)) {
    const char* bytes = reinterpret_cast<const char*>(ahead);
    // A prefetch is only a hint and does not fault, so the second address need not lie within the
    // node.
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
  }
  return createIndex(row, 0, child);
}

QModelIndex TTreeModel::parent(const QModelIndex& child) const {
  TTreeNode* node = NodeOf(child);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return ChildCount(NodeOf(parent));
}

int TTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return FView.Items()->TopLevelCount() > 0;
  if (parent.column() != 0) return false;
  TTreeNode* node = NodeOf(parent);
  // The expand button of a node whose children are not made yet.
  return node->Count() > 0 || node->HasChildren();
}

QVariant TTreeModel::data(const QModelIndex& index, int role) const {
  TTreeNode* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(node->Text());
    case Qt::DecorationRole: {
      if (!FIcons.ImageList()) return {};
      const bool selected = FView.Selected() == node;
      // The view may set the node's images during the call below. The peer's NodeChanged drops an
      // image notice for the node being read, which would otherwise signal a data change from
      // inside data().
      FReading = node;
      if (selected) {
        FView.GetSelectedIndex(node);
      } else {
        FView.GetImageIndex(node);
      }
      FReading = nullptr;
      // Read only now, since the call above may have changed the indexes.
      const QIcon icon =
          FIcons.Icon(selected ? node->SelectedIndex() : node->ImageIndex(), node->OverlayIndex());
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
      return {};
  }
}

bool TTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TTreeNode* node = NodeOf(index);
  // A value is taken only for the node whose edit is open in the view; a late commit for another
  // node is refused.
  if (!node || role != Qt::EditRole || FView.EditingNode() != node) return false;
  const std::string text = value.toString().toStdString();
  // Finishing the edit can run handlers that delete the node, so the watch is asked before Text()
  // is read. The result is true only when the node still stands with exactly the text typed; a
  // handler that alters or rejects it gives false.
  TNodeWatch watch(*FView.Items(), node);
  DispatchGuarded([&] { FView.EditFinished(node, text, false); });
  return watch && node->Text() == text;
}

Qt::ItemFlags TTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Editable always: whether an edit may start is the view's question
  // (ReadOnly, CanEdit), asked when it would start.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TTreeModel::BeginInsert(TTreeNode* parent, int row) {
  beginInsertRows(IndexOf(parent), row, row);
}

void TTreeModel::BeginRemove(TTreeNode* parent, int first, int last) {
  beginRemoveRows(IndexOf(parent), first, last);
}

void TTreeModel::BeginReorder(TTreeNode* parent) {
  // For top-level nodes the parent is null and its index invalid, which tells Qt that the root's
  // rows move.
  Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(IndexOf(parent))},
                                QAbstractItemModel::VerticalSortHint);
}

void TTreeModel::EndReorder(TTreeNode* parent) {
  // The nodes kept their identity: indexes held anywhere follow them to
  // their new rows.
  QModelIndexList from;
  QModelIndexList to;
  const QModelIndexList held = persistentIndexList();
  for (const QModelIndex& index : held) {
    TTreeNode* node = NodeOf(index);
    // The held index still has the old row while the node already gives the new one: a node moved
    // from row 2 to row 0 is mapped from 2 to 0. Rows that stayed in place and children of other
    // parents are left out.
    if (node && node->Parent() == parent && index.row() != node->Index()) {
      from << index;
      to << createIndex(node->Index(), 0, node);
    }
  }
  // Done before layoutChanged, so that its listeners find their indexes already at the new rows.
  changePersistentIndexList(from, to);
  Q_EMIT layoutChanged({QPersistentModelIndex(IndexOf(parent))},
                       QAbstractItemModel::VerticalSortHint);
}

void TTreeModel::RowsChanged(TTreeNode* parent, int first, int last, const QList<int>& roles) {
  const QModelIndex p = IndexOf(parent);
  // Both ends are inclusive, and an empty role list tells Qt that any role may have changed.
  Q_EMIT dataChanged(index(first, 0, p), index(last, 0, p), roles);
}
