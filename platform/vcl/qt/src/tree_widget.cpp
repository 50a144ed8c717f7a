#include "tree_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "input.h"
#include "tree_peer.h"
#include "vcl/forms.h"

TQtTreeWidget::TQtTreeWidget(HWND handle, TQtTreePeer* peer, QWidget* parent)
    : QTreeView(parent), FHandle(handle), FPeer(peer), FDelegate(new TTreeDelegate(this)) {
  setItemDelegate(FDelegate);
  setHeaderHidden(true);
  // Without it, every text set on 100,000 rows costs a size hint each.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setExpandsOnDoubleClick(false);
  setAnimated(false);
  setIconSize(QSize(TNodeIcons::IconSize, TNodeIcons::IconSize));
  // One column as wide as the widest row near the view (Qt measures up
  // to the header's resizeContentsPrecision rows), at least the view's
  // width: long names scroll sideways instead of being cut.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideNone);
  // The triggers our own input handling passes to edit(); Qt's default
  // handlers, which would use others, do not run.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  FEditTimer.setSingleShot(true);
  connect(&FEditTimer, &QTimer::timeout, this, &TQtTreeWidget::EditClickedLabel);
}

void TQtTreeWidget::Detach() {
  FPeer = nullptr;
  FEditTimer.stop();
}

TTreeNode* TQtTreeWidget::NodeOf(const QModelIndex& index) const {
  return FPeer ? FPeer->Model().NodeOf(index) : nullptr;
}

void TQtTreeWidget::ShowExpanded(const QModelIndex& index, bool expanded) {
  if (index.isValid()) setExpanded(index, expanded);
}

void TQtTreeWidget::ShowSelected(const QModelIndex& index) {
  if (!selectionModel() || (index == currentIndex() && (!index.isValid() ||
                                                        selectionModel()->isSelected(index)))) {
    return;
  }
  FShowingSelection = true;
  if (index.isValid()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  } else {
    selectionModel()->clear();
  }
  FShowingSelection = false;
}

void TQtTreeWidget::SetShowButtons(bool value) {
  if (value == FShowButtons) return;
  FShowButtons = value;
  viewport()->update();
}

void TQtTreeWidget::SetShowLines(bool value) {
  if (value == FShowLines) return;
  FShowLines = value;
  viewport()->update();
}

void TQtTreeWidget::SetHideSelection(bool value) {
  QPalette p = QApplication::palette(this);
  if (value) {
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
  } else {
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
  }
  setPalette(p);
}

bool TQtTreeWidget::HasButton(TTreeNode* node) const {
  return FShowButtons && (node->Count() > 0 || node->HasChildren()) &&
         (node->Parent() || rootIsDecorated());
}

QStyleOptionViewItem TQtTreeWidget::ItemOption(const QModelIndex& index) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  FDelegate->initStyleOption(&option, index);
  return option;
}

QRect TQtTreeWidget::LabelRect(const QModelIndex& index) const {
  const QStyleOptionViewItem option = ItemOption(index);
  const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int width = option.fontMetrics.horizontalAdvance(option.text) + 2 * margin;
  return {text.left(), option.rect.top(), std::min(width, text.width()), option.rect.height()};
}

void TQtTreeWidget::Relayout() {
  RowsChanged();
  scheduleDelayedItemsLayout();
}

void TQtTreeWidget::setModel(QAbstractItemModel* model) {
  QTreeView::setModel(model);
  if (!model) return;
  // Anything that may change a row's label or icon, or which rows there
  // are, is a reason to measure again.
  const auto changed = [this] { RowsChanged(); };
  connect(model, &QAbstractItemModel::dataChanged, this, [this] {
    RowsChanged();
    // Qt keeps the column's width through a changed label; a longer label
    // must widen it, or its end could not be scrolled to.
    if (FGeometryPosted) return;
    FGeometryPosted = true;
    QMetaObject::invokeMethod(this, &TQtTreeWidget::PostedGeometry, Qt::QueuedConnection);
  });
  connect(model, &QAbstractItemModel::layoutChanged, this, changed);
  connect(model, &QAbstractItemModel::modelReset, this, changed);
  connect(model, &QAbstractItemModel::rowsInserted, this, changed);
  connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
  connect(model, &QAbstractItemModel::rowsMoved, this, changed);
  connect(this, &QTreeView::expanded, this, changed);
  connect(this, &QTreeView::collapsed, this, changed);
}

void TQtTreeWidget::PostedGeometry() {
  FGeometryPosted = false;
  // A reset under way lays the view out again when it ends.
  if (FPeer && !FPeer->ResetOpen()) updateGeometries();
}

void TQtTreeWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) RowsChanged();
  QTreeView::changeEvent(event);
}

int TQtTreeWidget::ContentWidth() {
  // A layout still pending changes the rows as well.
  executeDelayedItemsLayout();
  const TWidthInputs inputs{FRowsChanged, verticalScrollBar()->value(), viewport()->height(),
                            indentation(), rootIsDecorated()};
  if (inputs != FWidthInputs) {
    FContentWidth = sizeHintForColumn(0);
    FWidthInputs = inputs;
  }
  return FContentWidth;
}

void TQtTreeWidget::updateGeometries() {
  const int width = std::max(viewport()->width(), ContentWidth());
  if (width != header()->sectionSize(0)) header()->resizeSection(0, width);
  QTreeView::updateGeometries();
}

void TQtTreeWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Qt shows a cell wider than the view from its left end, so every
  // selection would undo a sideways scroll: the scroll stays while any of
  // the row's label is in view.
  QScrollBar* sideways = horizontalScrollBar();
  const int before = sideways->value();
  QTreeView::scrollTo(index, hint);
  sideways->setValue(before);
  const QRect item = visualRect(index);
  if (!item.isValid()) return;
  const QRect label = LabelRect(index);
  if (label.right() < 0 || label.left() >= viewport()->width()) {
    sideways->setValue(before + item.left() - indentation());
  }
}

TTreeHit TQtTreeWidget::HitAt(const QPoint& p) const {
  // The row at p's height, also right of the column's end.
  const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(0), p.y()));
  TTreeNode* node = NodeOf(index);
  if (!node) return {};
  const QRect item = visualRect(index);
  if (p.x() < item.left()) {
    const bool onButton = HasButton(node) && p.x() >= item.left() - indentation();
    return {node, onButton ? htOnButton : htOnIndent};
  }
  const QRect label = LabelRect(index);
  if (p.x() >= label.left() + label.width()) return {node, htOnRight};
  if (p.x() >= label.left()) return {node, htOnLabel};
  const QStyleOptionViewItem option = ItemOption(index);
  if (option.features & QStyleOptionViewItem::HasDecoration) return {node, htOnIcon};
  return {node, htOnIndent};
}

bool TQtTreeWidget::OpenEditor(const QModelIndex& index) {
  FOpeningEditor = true;
  const bool opened = QTreeView::edit(index, QAbstractItemView::AllEditTriggers, nullptr);
  FOpeningEditor = false;
  FEditorIndex = opened ? QPersistentModelIndex(index) : QPersistentModelIndex();
  return opened;
}

void TQtTreeWidget::DropEditor() {
  QWidget* editor = FEditorIndex.isValid() ? indexWidget(FEditorIndex) : nullptr;
  if (!editor) {
    FEditorIndex = QPersistentModelIndex();
    return;
  }
  FDroppingEditor = true;
  closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  FDroppingEditor = false;
}

std::optional<TQtTreeWidget::TEditorState> TQtTreeWidget::EditorState() const {
  const auto* line =
      FEditorIndex.isValid() ? qobject_cast<QLineEdit*>(indexWidget(FEditorIndex)) : nullptr;
  if (!line) return std::nullopt;
  return TEditorState{line->text(), line->cursorPosition(), line->selectionStart(),
                      static_cast<int>(line->selectedText().size())};
}

bool TQtTreeWidget::ReopenEditor(const QModelIndex& index, const TEditorState& state) {
  if (!OpenEditor(index)) return false;
  if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
    line->setText(state.Text);
    if (state.SelectionStart >= 0) {
      // The cursor goes back to the end of the selection it stood at.
      const bool backwards = state.Cursor == state.SelectionStart;
      line->setSelection(backwards ? state.SelectionStart + state.SelectionLength
                                   : state.SelectionStart,
                         backwards ? -state.SelectionLength : state.SelectionLength);
    } else {
      line->setCursorPosition(state.Cursor);
    }
  }
  return true;
}

bool TQtTreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (FOpeningEditor) return QTreeView::edit(index, trigger, event);
  // Only a person's request (F2, a click on the selected label, or a call
  // of edit(index)) may start an edit, and the control decides on it:
  // ReadOnly, then CanEdit (OnEditing).
  if (trigger != EditKeyPressed && trigger != SelectedClicked && trigger != AllEditTriggers) {
    return false;
  }
  TTreeNode* node = NodeOf(index);
  if (!node || !FPeer) return false;
  TCustomTreeView& view = FPeer->View();
  if (view.EditingNode() == node && FEditorIndex == index) return true;
  return node->EditText() && view.EditingNode() == node;
}

void TQtTreeWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // A commit that re-sorted the rows may have reset the model, and the
  // reset let go of the editor already.
  if (FEditorIndex.isValid() && indexWidget(FEditorIndex) == editor) {
    QTreeView::closeEditor(editor, hint);
  }
  FEditorIndex = QPersistentModelIndex();
  // A commit reached the control through the model's setData already;
  // anything else was a cancel.
  if (!FDroppingEditor && FPeer) FPeer->EditorClosed();
}

void TQtTreeWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (FShowingSelection || !FPeer || FPeer->Mirroring()) return;
  // Qt moved the current row itself (page keys): the control decides.
  TCustomTreeView& view = FPeer->View();
  TTreeNode* node = NodeOf(current);
  if (node == view.Selected()) return;
  QPointer<TQtTreeWidget> self(this);
  view.SetSelected(node);
  if (self && FPeer && view.Selected() != node) {
    ShowSelected(FPeer->Model().IndexOf(view.Selected()));
  }
}

void TQtTreeWidget::drawBranches(QPainter* painter, const QRect& rect,
                                 const QModelIndex& index) const {
  TTreeNode* node = NodeOf(index);
  if (!node) return;
  // The last indent step left of the item is the node's own: its button
  // and its line; the steps before belong to its ancestors, right to left.
  const int step = indentation();
  const QRect own(rect.right() + 1 - step, rect.top(), step, rect.height());
  const bool decorated = node->Parent() || rootIsDecorated();
  if (FShowLines && decorated) {
    painter->save();
    QPen pen(palette().color(QPalette::Dark));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    const int x = own.center().x();
    const int y = own.center().y();
    const bool first = !node->Parent() && !node->getPrevSibling();
    painter->drawLine(x, first ? y : own.top(), x, node->getNextSibling() ? own.bottom() : y);
    painter->drawLine(x, y, own.right(), y);
    int left = own.left();
    for (TTreeNode* a = node->Parent(); a && (a->Parent() || rootIsDecorated()); a = a->Parent()) {
      left -= step;
      const int ax = left + step / 2;
      if (a->getNextSibling()) painter->drawLine(ax, own.top(), ax, own.bottom());
    }
    painter->restore();
  }
  if (decorated && HasButton(node)) {
    // The style's expand indicator alone: the lines are ours.
    QStyleOption option;
    option.initFrom(this);
    option.rect = own;
    option.state |= QStyle::State_Children;
    if (isExpanded(index)) option.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
  }
}

bool TQtTreeWidget::viewportEvent(QEvent* event) {
  // During a reset the view's rows may point at nodes that are gone: it
  // neither paints nor takes input until the reset ends (and repaints).
  if (FPeer && FPeer->ResetOpen()) return true;
  return QTreeView::viewportEvent(event);
}

void TQtTreeWidget::timerEvent(QTimerEvent* event) {
  if (FPeer && FPeer->ResetOpen()) return;  // a delayed layout; it comes again
  QTreeView::timerEvent(event);
}

void TQtTreeWidget::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (!FPeer) return;
  QPointer<TQtTreeWidget> self(this);
  ForwardInput(FHandle, *event);
  if (!self || !FPeer) return;
  switch (event->key()) {
    case Qt::Key_F2:
      if (event->modifiers() == Qt::NoModifier) edit(currentIndex(), EditKeyPressed, event);
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Qt moves the current row by a page; currentChanged asks the control.
      QTreeView::keyPressEvent(event);
      break;
    default:
      break;
  }
}

void TQtTreeWidget::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  ForwardInput(FHandle, *event);
}

void TQtTreeWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!FPeer) return;
  const QPoint p = event->position().toPoint();
  FEditTimer.stop();
  FClickedLabel = QPersistentModelIndex();
  if (event->button() == Qt::LeftButton) {
    const TTreeHit hit = HitAt(p);
    if (hit.Part == htOnLabel && hit.Node == FPeer->View().Selected()) {
      FClickedLabel = FPeer->Model().IndexOf(hit.Node);
    }
  }
  ForwardInput(FHandle, *event);
}

void TQtTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!FPeer) return;
  const QPoint p = event->position().toPoint();
  QPointer<TQtTreeWidget> self(this);
  // A press that became a drag is no click on the label.
  if (FPeer->View().Dragging()) FClickedLabel = QPersistentModelIndex();
  ForwardInput(FHandle, *event);
  if (!self || !FPeer || event->button() != Qt::LeftButton || !FClickedLabel.isValid()) return;
  const TTreeHit hit = HitAt(p);
  if (hit.Part == htOnLabel && FPeer->Model().IndexOf(hit.Node) == FClickedLabel) {
    FEditTimer.start(QApplication::doubleClickInterval());
  } else {
    FClickedLabel = QPersistentModelIndex();
  }
}

void TQtTreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  FEditTimer.stop();
  FClickedLabel = QPersistentModelIndex();
  ForwardInput(FHandle, *event);
}

void TQtTreeWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  ForwardInput(FHandle, *event);
}

void TQtTreeWidget::EditClickedLabel() {
  const QModelIndex index = FClickedLabel;
  FClickedLabel = QPersistentModelIndex();
  TTreeNode* node = NodeOf(index);
  if (node && node == FPeer->View().Selected()) {
    DispatchGuarded([&] { edit(index, SelectedClicked, nullptr); });
  }
}

void TQtTreeWidget::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  ForwardInput(FHandle, *event);
}

void TQtTreeWidget::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  ForwardInput(FHandle, *event);
}

// Right button up and the keys make the control's context-menu requests
// (Qt sends none for Shift+F10).
void TQtTreeWidget::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
