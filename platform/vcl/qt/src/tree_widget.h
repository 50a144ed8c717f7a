// Qt's tree view for our tree: it draws, scrolls and edits labels, but
// every click and key goes to the control as a window message, so that
// expanding, collapsing and selecting happen in the model (expansion
// always asking CanExpand first) and reach the view from there.
#pragma once

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <optional>

#include "tree_delegate.h"
#include "vcl/tree_view.h"

class TQtTreePeer;

class TQtTreeWidget : public QTreeView {
  Q_OBJECT

 public:
  TQtTreeWidget(HWND handle, TQtTreePeer* peer, QWidget* parent);
  void Detach();

  void ShowExpanded(const QModelIndex& index, bool expanded);
  // Makes index the current and only selected row (none when invalid).
  void ShowSelected(const QModelIndex& index);
  void SetShowButtons(bool value);
  // Dotted lines join each node to its parent and its siblings (the top
  // level's only with ShowRoot).
  void SetShowLines(bool value);
  // Without the focus the selection shows as the background, or as with
  // the focus.
  void SetHideSelection(bool value);
  void Relayout();
  void setModel(QAbstractItemModel* model) override;
  // Scrolls sideways only when none of the row's label is in view.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  TTreeHit HitAt(const QPoint& p) const;
  // The label of the row of index, in viewport coordinates.
  QRect LabelRect(const QModelIndex& index) const;
  // Opens the line editor on index; false when Qt cannot.
  bool OpenEditor(const QModelIndex& index);
  // Closes the open editor without committing and without telling the
  // control.
  void DropEditor();
  // What the open editor holds, to open it again after a reset took it.
  struct TEditorState {
    QString Text;
    int Cursor;
    int SelectionStart;
    int SelectionLength;
  };
  std::optional<TEditorState> EditorState() const;
  // Opens the editor on index holding state; false when Qt cannot.
  bool ReopenEditor(const QModelIndex& index, const TEditorState& state);

 protected:
  void changeEvent(QEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void updateGeometries() override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  bool viewportEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TTreeNode* NodeOf(const QModelIndex& index) const;
  bool HasButton(TTreeNode* node) const;
  // What the column's width was measured from: the rows, which of them
  // are near the view, and how they are indented.
  struct TWidthInputs {
    unsigned Rows;
    int Scroll;
    int Height;
    int Indent;
    bool Decorated;
    bool operator==(const TWidthInputs&) const = default;
  };
  // The widest row near the view, measured again only when what it is
  // measured from changed: Qt brings the geometry up to date several
  // times for one change (the column's own resize among them).
  int ContentWidth();
  void RowsChanged() { ++FRowsChanged; }
  // Brings the geometry up to date after changed labels, once for all the
  // changes told in one go.
  void PostedGeometry();
  // The row laid out as the delegate paints it.
  QStyleOptionViewItem ItemOption(const QModelIndex& index) const;
  void EditClickedLabel();

  HWND FHandle;
  TQtTreePeer* FPeer;
  TTreeDelegate* FDelegate;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowingSelection = false;
  bool FOpeningEditor = false;
  bool FDroppingEditor = false;
  QPersistentModelIndex FEditorIndex;
  // A click on the label of the node already selected edits it, unless a
  // double click follows.
  QPersistentModelIndex FClickedLabel;
  QTimer FEditTimer;
  unsigned FRowsChanged = 0;
  bool FGeometryPosted = false;
  std::optional<TWidthInputs> FWidthInputs;
  int FContentWidth = 0;
};
