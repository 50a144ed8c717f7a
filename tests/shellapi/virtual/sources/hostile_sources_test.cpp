// Every file the shell reads for itself, replaced by a FIFO (whose open
// would block), by an endless device and by a file past the size limit:
// each source ends, and counts the file as unreadable.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "desktop/xdg_dirs.h"
#include "com/source_file.h"
#include "fixtures/finishes_within.h"
#include "fixtures/xdg_home_fixture.h"
#include "virtual/sources/bookmarks_source.h"
#include "virtual/sources/mountinfo_source.h"
#include "virtual/sources/recent_source.h"
#include "virtual/sources/settings_source.h"
#include "virtual/sources/trash_source.h"

namespace {

using namespace std::chrono_literals;

enum class Hostile { kFifo, kZero, kHuge };

class HostileSources : public XdgHomeFixture {
 protected:
  // Puts the hostile kind of file at path, in place of what was there.
  static void Place(Hostile kind, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    switch (kind) {
      case Hostile::kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Hostile::kZero:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
      case Hostile::kHuge:
        WriteFile(path, "");
        ASSERT_EQ(truncate(path.c_str(), shellns::kMaxSourceFileBytes + 1), 0);
        break;
    }
  }
  // Each reading, in a child that must end in time and find nothing.
  static void Expect(const char* source, const std::function<bool()>& finds_nothing) {
    EXPECT_TRUE(FinishesWithin(30s, [&] { _exit(finds_nothing() ? 0 : 1); })) << source;
  }
};

TEST_F(HostileSources, EachSourceEndsAndFindsNothingInAFileThatIsNotOne) {
  const std::string trash = DataHome() + "/Trash";
  WriteFile(trash + "/files/report.txt", "x");
  const std::string apps = DataHome() + "/applications";
  for (Hostile kind : {Hostile::kFifo, Hostile::kZero, Hostile::kHuge}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Place(kind, ConfigHome() + "/user-dirs.dirs");
    Expect("user-dirs", [&] { return shellns::XdgUserDir("DESKTOP") == home_ + "/Desktop"; });
    Place(kind, shellns::BookmarksFilePath());
    Expect("bookmarks", [] { return shellns::ReadFavorites(shellns::BookmarksFilePath()).empty(); });
    Place(kind, shellns::RecentFilePath());
    Expect("recent", [] { return shellns::ReadRecent(shellns::RecentFilePath()).empty(); });
    Place(kind, trash + "/info/report.txt.trashinfo");
    Expect("trash", [&] { return shellns::ReadTrash(trash).empty(); });
    Place(kind, apps + "/panel.desktop");
    Expect("settings", [&] { return shellns::ReadSettingsEntries({apps}).empty(); });
    Place(kind, shellns::MountInfoPath());
    Expect("mounts", [] {
      return shellns::ReadNetworkShares(shellns::MountInfoPath(), shellns::GvfsDir()).empty();
    });
  }
}

}  // namespace
