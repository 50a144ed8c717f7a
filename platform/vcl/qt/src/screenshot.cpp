// Pictures of a form's window, for the program's --screenshot and for
// tests: the widget renders itself once its window is exposed and the
// events that lay it out have run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include "qt_back_end.h"

namespace {

// How long a window may take to be exposed before the picture is taken
// anyway; grab() renders the widget itself either way.
constexpr int MaxExposeWaitMs = 5000;
constexpr int EventSliceMs = 20;

bool Exposed(QWidget* widget) {
  QWindow* window = widget->windowHandle();
  return window && window->isExposed();
}

// Writes data to file, which must be a regular file or not exist yet:
// opened without blocking, so a FIFO there is refused instead of waiting
// for a reader.
bool WriteRegularFile(const std::string& file, const QByteArray& data) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) == 0;
  for (qsizetype done = 0; ok && done < data.size();) {
    const ssize_t n = write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    ok = n > 0;
    if (ok) done += n;
  }
  return close(fd) == 0 && ok;
}

}  // namespace

bool TQtBackEnd::SaveScreenshot(TWinControl& control, const std::string& file) {
  if (!control.HandleAllocated()) return false;
  QWidget* widget = WidgetOfHandle(control.Handle());
  if (!widget || !widget->isVisible()) return false;
  QElapsedTimer waited;
  waited.start();
  while (!Exposed(widget) && waited.elapsed() < MaxExposeWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, EventSliceMs);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const QImage image = widget->grab().toImage();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return !image.isNull() && image.save(&buffer, "PNG") && WriteRegularFile(file, png);
}
