/*
 * Checks where the user's XDG directories are found, first from the user-dirs file and then from
 * environment variables. Both parts share the fixture's temporary home, and the defaults below it
 * are expected whenever a setting is unusable.
 */
#include "desktop/xdg_dirs.h"

#include <gtest/gtest.h>

#include "fixtures/shell_fixture.h"

namespace {

using XdgDirsTest = ShellFixture;

// The last valid line wins, and an invalid one after it changes nothing. "$HOMEY" must not be
// taken for "$HOME" followed by a Y.
TEST_F(XdgDirsTest, UserDirsFileDecides) {
  struct Case {
    const char* lines;
    std::string documents;  // below home unless it is the absolute one
  };
  const std::string absolute = "/srv/shared docs";
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Docs"},
      {"# comment\nXDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n", absolute},
      {"XDG_DOCUMENTS_DIR=\"$HOME/with \\\"quote\\\"\"\n", "/with \"quote\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/b"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"relative\"\n", "/a"},
      {"XDG_DOCUMENTS_DIR=\"$HOMEY/x\"\n", "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "/Documents"},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", "/Documents"},
      {"XDG_DOCUMENTS_DIRX=\"$HOME/other\"\n", "/Documents"},
      {"", "/Documents"},
  };
  for (const auto& c : cases) {
    // Each row rewrites the file and asks again in the same process, so an answer remembered from
    // the previous row would fail.
    WriteUserDirs(c.lines);
    const std::string expected = c.documents == absolute ? absolute : home_ + c.documents;
    EXPECT_EQ(shellns::XdgUserDir("DOCUMENTS"), expected) << c.lines;
  }
  EXPECT_EQ(shellns::XdgUserDir("DESKTOP"), home_ + "/Desktop");
}

TEST_F(XdgDirsTest, BaseDirectoriesIgnoreRelativeSettings) {
  EXPECT_EQ(shellns::XdgConfigHome(), home_ + "/.config");
  EXPECT_EQ(shellns::XdgDataHome(), home_ + "/.local/share");
  SetEnv("XDG_CONFIG_HOME", "/etc/elsewhere");
  SetEnv("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(shellns::XdgConfigHome(), "/etc/elsewhere");
  EXPECT_EQ(shellns::XdgDataHome(), home_ + "/.local/share");
  // A relative HOME is refused as well, since other directories are built on it.
  SetEnv("HOME", "not/absolute");
  EXPECT_EQ(shellns::HomeDir().front(), '/');
}

}  // namespace
