// The program itself on Qt's offscreen platform: --screenshot writes a
// picture of the whole main window, and the window's tree shows the
// desktop's items with their icons. Drive C: and the home folder are the
// fixture's (NESTORA_DRIVES and HOME, which the program inherits).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTreeView>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fixture_drive.h"
#include "main_form.h"
#include "shellapi/shell.h"
#include "vcl/qt_back_end.h"

namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_drive::MakeDir("home/me/Desktop/Notes");
    liveBlocks = ShellMallocLiveBlocks();
  }
  void TearDown() override { EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks); }

  std::size_t liveBlocks = 0;
};

// The exit status of the program run with args, or -1; a program that
// outlives the limit (seconds) is stopped.
int RunProgram(const std::string& args, int limit = 0) {
  const std::string command = (limit > 0 ? "timeout " + std::to_string(limit) + " '" : "'") +
                              NESTORA_PROJECT + "' " + args;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ScreenshotTest, TheProgramWritesAPictureOfItsWholeWindow) {
  const std::string file = fixture_drive::Root() + "/screenshot.png";
  ASSERT_EQ(RunProgram("--screenshot '" + file + "'"), 0);
  QImage shot(QString::fromStdString(file));
  ASSERT_FALSE(shot.isNull());

  // The same form in this process has the window's size.
  auto form = std::make_unique<TForm1>(nullptr);
  EXPECT_EQ(shot.width(), form->Width());
  EXPECT_EQ(shot.height(), form->Height());
  form.reset();

  // Not blank: the tree, the pages and their texts give many colours.
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 16);
}

TEST_F(ScreenshotTest, BadArgumentsAndAnUnwritableFileFail) {
  EXPECT_EQ(RunProgram("--screenshot 2>/dev/null"), 2);
  EXPECT_EQ(RunProgram("--colour 2>/dev/null"), 2);
  const std::string file = fixture_drive::Root() + "/no such folder/screenshot.png";
  EXPECT_EQ(RunProgram("--screenshot '" + file + "' 2>/dev/null"), 1);
}

// Neither waits: an empty name is refused at once, and a FIFO is opened
// without blocking and refused as not a regular file. Each says why.
TEST_F(ScreenshotTest, AnEmptyNameAndAFifoAreRefusedWithAMessage) {
  const std::string fifo = fixture_drive::Root() + "/shot.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string said = fixture_drive::Root() + "/said.txt";
  for (const std::string& target : {std::string(), fifo}) {
    EXPECT_EQ(RunProgram("--screenshot '" + target + "' 2>'" + said + "'", 30), 1) << target;
    std::ifstream in(said);
    const std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find("Nestora_Project: "), std::string::npos) << target;
  }
  unlink(fifo.c_str());
}

TEST_F(ScreenshotTest, TheWindowsTreeShowsTheDesktopsItemsWithIcons) {
  auto form = std::make_unique<TForm1>(nullptr);
  form->Show();
  QCoreApplication::processEvents();
  // The window shows the program's icon.
  const QIcon icon = QtWidgetOf(*form)->windowIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));

  QTreeView* view = QtTreeViewOf(*form->Nestora1);
  ASSERT_NE(view, nullptr);
  const QAbstractItemModel* model = view->model();
  ASSERT_EQ(model->rowCount(), 1);
  const QModelIndex root = model->index(0, 0);
  EXPECT_EQ(model->data(root).toString(), "Desktop");
  EXPECT_TRUE(view->isExpanded(root));
  QStringList items;
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex item = model->index(row, 0, root);
    items << model->data(item).toString();
    EXPECT_FALSE(model->data(item, Qt::DecorationRole).value<QIcon>().isNull())
        << items.back().toStdString();
  }
  for (const char* item : {"Computer", "Trash", "Notes"}) {
    EXPECT_TRUE(items.contains(item)) << item << " not in " << items.join(", ").toStdString();
  }
  // The tree fills the space left of the option pages, below the strip.
  EXPECT_EQ(view->geometry().top(), 25);
  EXPECT_EQ(view->geometry().left(), 0);
  EXPECT_EQ(view->geometry().bottom() + 1, form->ClientHeight());
}

}  // namespace
