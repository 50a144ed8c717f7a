// NestoraTreeWidget: the shell tree as a plain QWidget for any Qt program.
// It owns a TNestora that lives inside it (the control's ParentWindow is
// this widget) and runs in the program's own QApplication event loop.
//
// Paths here are the host's own ("/home/me"); control() speaks the
// control's Windows-style paths ("C:\home\me") and gives every property
// and event of the control. An item without a file-system path (Trash, a
// printer) has the empty path.
//
// The control's menus still show on a right click; a host that shows its
// own menu from contextMenuRequested sets
// control()->SetPopupMenuMode(pmm_PopupMenu) with no PopupMenu.
//
// Like any widget, delete it from a slot it signals with deleteLater().
#pragma once

#include <string>

#include <QPoint>
#include <QString>
#include <QWidget>

class TNestora;
class THostedNestora;

class NestoraTreeWidget : public QWidget {
  Q_OBJECT
  // Empty: the desktop is the root.
  Q_PROPERTY(QString rootDirectory READ rootDirectory WRITE setRootDirectory)
  Q_PROPERTY(Options options READ options WRITE setOptions)
  // Masks joined by ";", such as "*.txt;*.md"; they apply to files only.
  Q_PROPERTY(QString fileMask READ fileMask WRITE setFileMask)
  Q_PROPERTY(bool fileMaskUse READ fileMaskUse WRITE setFileMaskUse)
  Q_PROPERTY(SortType sortType READ sortType WRITE setSortType)
  Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder)
  Q_PROPERTY(QString selectedPath READ selectedPath WRITE setSelectedPath NOTIFY pathChanged)

 public:
  // Which kinds of item a folder lists.
  enum Option { Folders = 0x1, Files = 0x2, Hidden = 0x4 };
  Q_DECLARE_FLAGS(Options, Option)
  Q_FLAG(Options)
  // The column files are ordered by; folders keep the shell's order.
  enum SortType { SortByName, SortBySize, SortByType, SortByDate };
  Q_ENUM(SortType)

  explicit NestoraTreeWidget(QWidget* parent = nullptr);
  ~NestoraTreeWidget() override;

  // The control itself; it lives as long as this widget.
  TNestora* control() const;

  QString rootDirectory() const;
  void setRootDirectory(const QString& path);
  Options options() const;
  void setOptions(Options value);
  QString fileMask() const;
  void setFileMask(const QString& masks);
  bool fileMaskUse() const;
  void setFileMaskUse(bool value);
  SortType sortType() const;
  void setSortType(SortType value);
  Qt::SortOrder sortOrder() const;
  void setSortOrder(Qt::SortOrder value);
  // The selected item's path; setting it expands the tree down to the
  // deepest item on the way that lies below the root and selects it.
  QString selectedPath() const;
  void setSelectedPath(const QString& path);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // The selection moved to another path.
  void pathChanged(const QString& path);
  // A node was double-clicked, or Enter was pressed on it.
  void itemActivated(const QString& path);
  // The user asked for a context menu on the node of path (empty on no
  // node), at globalPos on the screen: right button or menu keys.
  void contextMenuRequested(const QString& path, const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class THostedNestora;
  // What the control tells its host.
  void SelectionChanged();
  void Activated(const std::string& windowsPath);
  void ContextMenuAsked(const std::string& windowsPath, QPoint globalPos);

  THostedNestora* FControl = nullptr;
  QString FLastPath;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NestoraTreeWidget::Options)
