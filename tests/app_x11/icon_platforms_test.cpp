// Theme icons on every platform plugin and desktop a person may run the
// program under: the probe starts the Qt back end there and must find
// the folder, trash and computer icons.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Session {
  const char* platform;
  const char* desktop;  // "" for none: a bare window manager
};
void PrintTo(const Session& s, std::ostream* os) {
  *os << s.platform << "/" << (*s.desktop ? s.desktop : "none");
}

class IconPlatforms : public ::testing::TestWithParam<Session> {};

TEST_P(IconPlatforms, TheThemeHasTheTreesIcons) {
  const Session& s = GetParam();
  if (std::string(s.platform) == "xcb" && !std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no X server (scripts/test runs the tests under xvfb-run)";
  }
  // The probe's own leaks at exit (Qt's and X's) are not what is checked.
  std::string command = std::string("env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION ") +
                        "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=" + s.platform;
  if (*s.desktop) command += std::string(" XDG_CURRENT_DESKTOP=") + s.desktop;
  command += std::string(" '") + NESTORA_ICON_PROBE + "' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) said += buffer;
  const int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_EQ(said.rfind("hicolor", 0), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, IconPlatforms,
    ::testing::Values(Session{"xcb", ""}, Session{"xcb", "GNOME"}, Session{"xcb", "KDE"},
                      Session{"xcb", "XFCE"}, Session{"offscreen", ""},
                      Session{"offscreen", "GNOME"}, Session{"offscreen", "KDE"}),
    [](const auto& param) {
      return std::string(param.param.platform) + "_" +
             (*param.param.desktop ? param.param.desktop : "none");
    });

}  // namespace
