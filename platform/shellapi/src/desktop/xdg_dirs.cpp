#include "desktop/xdg_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "com/source_file.h"
#include "com/text_lines.h"

namespace shellns {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string BaseDir(const char* variable, const char* below_home) {
  const char* value = std::getenv(variable);
  // Relative values are invalid by the base directory rules and ignored.
  return IsAbsolute(value) ? value : HomeDir() + below_home;
}

// The value of a user-dirs.dirs line "XDG_<key>_DIR=\"$HOME/...\"".
std::string ParseValue(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"') return {};
  std::string value;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    if (quoted[i] == '"') {
      if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
        return HomeDir() + value.substr(5);
      }
      return IsAbsolute(value.c_str()) ? value : std::string();
    }
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    value.push_back(quoted[i]);
  }
  return {};  // no closing quote
}

std::string UsualPlace(std::string_view key) {
  std::string name(key.substr(0, 1));
  for (char c : key.substr(1)) name.push_back(static_cast<char>(std::tolower(c)));
  return HomeDir() + "/" + name;
}

// The text of user-dirs.dirs, read again only when the file has changed:
// the Desktop asks for its folder once per item (for the icons), and a stat
// costs far less than an open and a read. Nothing for a missing file.
const std::optional<std::string>& UserDirsText() {
  struct Seen {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{}, ctime{};
    std::optional<std::string> text;
  };
  static Seen seen;  // the host's thread only, as the whole layer
  static const std::optional<std::string> none;
  const std::string path = XdgConfigHome() + "/user-dirs.dirs";
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return none;
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  if (!S_ISREG(st.st_mode) || seen.path != path || seen.dev != st.st_dev ||
      seen.ino != st.st_ino || seen.size != st.st_size || !same(seen.mtime, st.st_mtim) ||
      !same(seen.ctime, st.st_ctim)) {
    seen = {path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, ReadSourceFile(path)};
  }
  return seen.text;
}

}  // namespace

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && IsAbsolute(pw->pw_dir) ? pw->pw_dir : "/";
}

std::string XdgConfigHome() { return BaseDir("XDG_CONFIG_HOME", "/.config"); }

std::string XdgDataHome() { return BaseDir("XDG_DATA_HOME", "/.local/share"); }

std::string XdgUserDir(std::string_view key) {
  const std::optional<std::string>& text = UserDirsText();
  const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
  std::string found;
  for (std::string_view rest = text ? *text : std::string_view(); !rest.empty();) {
    const std::string_view line = TakeLine(&rest);
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = ParseValue(std::string_view(line).substr(prefix.size()));
    if (!value.empty()) found = std::move(value);
  }
  return found.empty() ? UsualPlace(key) : found;
}

}  // namespace shellns
