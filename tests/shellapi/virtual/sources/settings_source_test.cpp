#include "virtual/sources/settings_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fixtures/xdg_home_fixture.h"

namespace {

// Supplies the group header that a valid entry needs; a test that wants a file without the group
// writes the text directly.
std::string Entry(const std::string& body) { return "[Desktop Entry]\nType=Application\n" + body; }

class SettingsSourceTest : public XdgHomeFixture {
 protected:
  SettingsSourceTest() {
    SetEnv("LANGUAGE", "de");
    user_ = DataHome() + "/applications";
    local_ = Root() + "/usr/local/share/applications";
    system_ = Root() + "/usr/share/applications";
  }
  // Named in order of precedence, which is also the order ApplicationDirs returns them in under
  // the fixture's environment.
  std::string user_, local_, system_;
};

TEST_F(SettingsSourceTest, EarlierDirectoriesWinAndHiddenOnesAreLeftOut) {
  WriteFile(system_ + "/display.desktop",
            Entry("Name=Display\nName[de]=Anzeige\nIcon=video-display\nCategories=Settings;\n"));
  WriteFile(system_ + "/network.desktop", Entry("Name=System network\nCategories=Settings;\n"));
  WriteFile(local_ + "/network.desktop", Entry("Name=Local network\nCategories=Settings;\n"));
  // The user's Hidden entry deletes the system one of the same id.
  WriteFile(system_ + "/sound.desktop", Entry("Name=Sound\nCategories=Settings;\n"));
  WriteFile(user_ + "/sound.desktop", Entry("Name=Sound\nHidden=true\nCategories=Settings;\n"));
  // The id is the path below the applications directory with slashes turned into dashes:
  // kde/power.desktop becomes kde-power.desktop. Settings need not be the first category.
  WriteFile(system_ + "/kde/power.desktop",
            Entry("Name=Power\nCategories=Qt;KDE;Settings;HardwareSettings;\n"));
  WriteFile(system_ + "/secret.desktop",
            Entry("Name=Secret\nNoDisplay=true\nCategories=Settings;\n"));
  WriteFile(system_ + "/editor.desktop", Entry("Name=Editor\nCategories=Utility;TextEditor;\n"));
  WriteFile(system_ + "/nameless.desktop", Entry("Icon=x\nCategories=Settings;\n"));
  WriteFile(system_ + "/broken.desktop", "Name=No group\nCategories=Settings;\n");
  WriteFile(system_ + "/garbage.desktop", "\xFF\xFE[[[\n");
  WriteFile(system_ + "/notes.txt", Entry("Name=Not an entry\nCategories=Settings;\n"));
  // Categories are compared whole, so a name that merely starts with Settings does not match.
  WriteFile(system_ + "/settings-like.desktop", Entry("Name=Near\nCategories=SettingsX;\n"));

  auto entries = shellns::ReadSettingsEntries(shellns::ApplicationDirs());
  // The entries come by id, not by shown name: "Local network" would otherwise stand before
  // "Power". The network entry appears once, from the local directory, as that one is searched
  // before the system one.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].id, "display.desktop");
  EXPECT_EQ(entries[0].name, "Anzeige");
  EXPECT_EQ(entries[0].icon, "video-display");
  EXPECT_EQ(entries[0].file, system_ + "/display.desktop");
  EXPECT_EQ(entries[1].id, "kde-power.desktop");
  EXPECT_EQ(entries[1].icon, "");
  EXPECT_EQ(entries[1].file, system_ + "/kde/power.desktop");
  EXPECT_EQ(entries[2].id, "network.desktop");
  EXPECT_EQ(entries[2].name, "Local network");
  EXPECT_EQ(entries[2].file, local_ + "/network.desktop");
}

// Links back up would walk the same folders again under ever longer ids.
TEST_F(SettingsSourceTest, EachFolderIsWalkedOnceWhateverLinksLeadBackToIt) {
  WriteFile(system_ + "/display.desktop", Entry("Name=Display\nCategories=Settings;\n"));
  WriteFile(system_ + "/kde/power.desktop", Entry("Name=Power\nCategories=Settings;\n"));
  // Followed blindly, this link would list display.desktop again as selfloop-display.desktop, then
  // selfloop-selfloop-display.desktop, and so on. The link in kde leads to the same folder by a
  // longer way.
  std::filesystem::create_directory_symlink(".", system_ + "/selfloop");
  std::filesystem::create_directory_symlink("..", system_ + "/kde/up");
  std::filesystem::create_directory_symlink(system_, user_ + "/system");
  auto entries = shellns::ReadSettingsEntries({system_});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "display.desktop");
  EXPECT_EQ(entries[1].id, "kde-power.desktop");
  // The user's folder links to the system one: its entries come once, by
  // the ids of the first walk.
  EXPECT_EQ(shellns::ReadSettingsEntries({system_, user_}).size(), 2u);
}

// Entries and folders may be links, as package managers make them.
TEST_F(SettingsSourceTest, LinkedEntriesAndFoldersAreFollowed) {
  WriteFile(Root() + "/store/app/display.desktop", Entry("Name=Display\nCategories=Settings;\n"));
  WriteFile(Root() + "/store/more/power.desktop", Entry("Name=Power\nCategories=Settings;\n"));
  MakeDirAt(system_);
  std::filesystem::create_symlink(Root() + "/store/app/display.desktop", system_ + "/display.desktop");
  std::filesystem::create_directory_symlink(Root() + "/store/more", system_ + "/more");
  // A link without a target is passed over and does not spoil the rest of the reading.
  std::filesystem::create_symlink(Root() + "/nowhere.desktop", system_ + "/dangling.desktop");
  const auto entries = shellns::ReadSettingsEntries({system_});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "display.desktop");
  // The file is reported by the link's own path, not by the path in the store that it leads to.
  EXPECT_EQ(entries[0].file, system_ + "/display.desktop");
  EXPECT_EQ(entries[1].id, "more-power.desktop");
}

// A later reading takes unchanged entries from the one before; an entry
// changed in any way is read again, and so is every entry when the user's
// languages change.
TEST_F(SettingsSourceTest, EntriesChangedSinceTheLastReadingAreReadAgain) {
  WriteFile(system_ + "/a.desktop", Entry("Name=Aa\nName[de]=Ade\nCategories=Settings;\n"));
  WriteFile(system_ + "/b.desktop", Entry("Name=Bb\nCategories=Settings;\n"));
  WriteFile(system_ + "/c.desktop", Entry("Name=Cc\nCategories=Settings;\n"));
  ASSERT_EQ(shellns::ReadSettingsEntries({system_}).size(), 3u);
  WriteFile(system_ + "/b.desktop", Entry("Name=Bx\nCategories=Settings;\n"));  // same size
  // The first element leaves the access time alone; the second sets the modification time to
  // 2000000000 seconds after the epoch. That way b.desktop surely differs from the first reading,
  // even if both writes fell within one tick of the file system's clock.
  const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (system_ + "/b.desktop").c_str(), later, 0), 0);
  WriteFile(system_ + "/c.desktop", Entry("Name=Cc\nNoDisplay=true\nCategories=Settings;\n"));
  auto entries = shellns::ReadSettingsEntries({system_});
  // The entry for c now has NoDisplay and must go, although the first reading listed it.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Ade");
  EXPECT_EQ(entries[1].name, "Bx");
  // No file changes here. There is no Name[fr], so the plain "Aa" is expected; a kept "Ade" would
  // mean the old language's result was reused.
  SetEnv("LANGUAGE", "fr");
  entries = shellns::ReadSettingsEntries({system_});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Aa");
}

TEST_F(SettingsSourceTest, NoDirectoriesGiveNothing) {
  // The application directories are named by the environment but were not created.
  EXPECT_TRUE(shellns::ReadSettingsEntries(shellns::ApplicationDirs()).empty());
  EXPECT_TRUE(shellns::ReadSettingsEntries({}).empty());
}

TEST_F(SettingsSourceTest, ApplicationDirsFollowTheEnvironment) {
  std::vector<std::string> expected = {user_, local_, system_};
  EXPECT_EQ(shellns::ApplicationDirs(), expected);
  // The value splits into one relative path and two empty parts. None of them is usable, so the
  // two standard directories take their place, while the user's directory still comes first.
  SetEnv("XDG_DATA_DIRS", "relative/ignored::");
  expected = {user_, "/usr/local/share/applications", "/usr/share/applications"};
  EXPECT_EQ(shellns::ApplicationDirs(), expected);
}

}  // namespace
