#include "icon_theme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {

QString Env(const char* name) { return qEnvironmentVariable(name); }

bool ThemeInstalled(const QString& theme, const QStringList& paths) {
  if (theme.isEmpty()) return false;
  for (const QString& path : paths) {
    if (QFileInfo::exists(path + '/' + theme + "/index.theme")) return true;
  }
  return false;
}

}  // namespace

QStringList IconThemeSearchPaths() {
  QStringList paths;
  const QString home = QDir::homePath();
  paths << home + "/.icons";
  QString dataHome = Env("XDG_DATA_HOME");
  if (dataHome.isEmpty()) dataHome = home + "/.local/share";
  paths << dataHome + "/icons";
  QString dataDirs = Env("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = "/usr/local/share:/usr/share";
  for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts)) paths << dir + "/icons";
  paths.removeDuplicates();
  return paths;
}

void SetUpIconTheme() {
  QStringList paths = IconThemeSearchPaths();
  for (const QString& path : QIcon::themeSearchPaths()) {
    if (!paths.contains(path)) paths << path;
  }
  QIcon::setThemeSearchPaths(paths);
  if (!ThemeInstalled(QIcon::themeName(), paths)) {
    QIcon::setThemeName(ThemeInstalled("Adwaita", paths) ? "Adwaita" : "hicolor");
  }
  QIcon::setFallbackThemeName("hicolor");
}
