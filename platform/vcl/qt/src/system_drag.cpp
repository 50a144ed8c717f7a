// A drag that leaves the program's windows becomes a drag of the window
// system, carrying the files as text/uri-list and their paths as
// text/plain, so that a file manager, a terminal or an editor can take
// them. Only copying and linking are offered: the source never loses its
// files to a drop elsewhere.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "qt_back_end.h"

int TQtBackEnd::DragDistance() const { return QApplication::startDragDistance(); }

QMimeData* MimeDataOfDrag(const TDragData& data) {
  QList<QUrl> urls;
  QStringList paths;
  for (const std::string& file : data.Files) {
    // File names are bytes; the local encoding turns them into the URI's.
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    urls.append(QUrl::fromLocalFile(path));
    paths.append(path);
  }
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  mime->setText(paths.join('\n'));
  return mime;
}

bool TQtBackEnd::StartSystemDrag(TWinControl& source, const TDragData& data) {
  QWidget* widget = source.HandleAllocated() ? WidgetOfHandle(source.Handle()) : nullptr;
  if (!widget || data.Files.empty()) return false;
  auto* drag = new QDrag(widget);
  drag->setMimeData(MimeDataOfDrag(data));
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
  drag->deleteLater();
  return true;
}
