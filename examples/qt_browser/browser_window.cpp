/*
 * Builds a window whose tree and file list stay in step. A path change in the tree reaches
 * showFolder, which points the list at that folder. Activating a folder in the list only sets the
 * tree's selection, so the list itself follows through the tree's signal.
 */
#include "browser_window.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QSplitter>
#include <QStatusBar>

#include "qt_widget/nestora_tree_widget.h"

BrowserWindow::BrowserWindow(const QString& root)
    : tree_(new NestoraTreeWidget), files_(new QFileSystemModel(this)), list_(new QListView) {
  setWindowTitle("Nestora browser");
  tree_->setRootDirectory(root);

  files_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
  list_->setModel(files_);
  list_->setViewMode(QListView::ListMode);

  auto* splitter = new QSplitter;
  splitter->addWidget(tree_);
  splitter->addWidget(list_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 440});
  setCentralWidget(splitter);

  // The list follows the tree; a folder opened in the list moves the tree.
  connect(tree_, &NestoraTreeWidget::pathChanged, this, &BrowserWindow::showFolder);
  connect(list_, &QListView::activated, this, [this](const QModelIndex& index) {
    if (files_->isDir(index)) tree_->setSelectedPath(files_->filePath(index));
  });
  // The root was set before pathChanged was connected, so the starting folder is shown explicitly.
  showFolder(tree_->selectedPath());
}

void BrowserWindow::showFolder(const QString& path) {
  // Virtual items (Trash, printers) have no path: the list stays empty.
  const bool folder = !path.isEmpty() && QFileInfo(path).isDir();
  // setRootPath makes the model load and watch the folder, and returns the index the list needs as
  // its root.
  list_->setRootIndex(folder ? files_->setRootPath(path) : QModelIndex());
  list_->setEnabled(folder);
  statusBar()->showMessage(path.isEmpty() ? QString("No folder") : path);
}
