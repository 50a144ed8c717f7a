// The browser's main window: the shell tree on the left, the selected
// folder's contents on the right.
#pragma once

#include <QMainWindow>
#include <QString>

class NestoraTreeWidget;
class QFileSystemModel;
class QListView;

class BrowserWindow : public QMainWindow {
 public:
  explicit BrowserWindow(const QString& root);

  NestoraTreeWidget* tree() const { return tree_; }
  QFileSystemModel* files() const { return files_; }

 private:
  void showFolder(const QString& path);

  NestoraTreeWidget* tree_;
  QFileSystemModel* files_;
  QListView* list_;
};
