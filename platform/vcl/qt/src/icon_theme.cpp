#include "icon_theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

namespace {

QString Env(const char* name) { return qEnvironmentVariable(name); }

// hicolor holds only the icons programs install for themselves: a theme
// that is hicolor (or is not there) gives the tree no folder icons.
bool FullThemeInstalled(const QString& theme, const QStringList& paths) {
  if (theme.isEmpty() || theme.compare("hicolor", Qt::CaseInsensitive) == 0) return false;
  for (const QString& path : paths) {
    if (QFileInfo::exists(path + '/' + theme + "/index.theme")) return true;
  }
  return false;
}

// The icon theme a GTK desktop (Xfce, MATE, Cinnamon, a plain window
// manager set up by hand) names in its settings file; empty for none.
QString GtkIconTheme() {
  QString configHome = Env("XDG_CONFIG_HOME");
  if (configHome.isEmpty()) configHome = QDir::homePath() + "/.config";
  for (const char* file : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"}) {
    QFile settings(configHome + file);
    if (!settings.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    QTextStream in(&settings);
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      if (!line.startsWith("gtk-icon-theme-name")) continue;
      const qsizetype eq = line.indexOf('=');
      if (eq < 0) continue;
      QString name = line.mid(eq + 1).trimmed();
      if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
        name = name.mid(1, name.size() - 2);
      }
      return name;
    }
  }
  return {};
}

// The first full theme installed in the search paths, by name.
QString AnyFullTheme(const QStringList& paths) {
  QStringList found;
  for (const QString& path : paths) {
    for (const QString& theme : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (FullThemeInstalled(theme, {path})) found << theme;
    }
  }
  found.sort(Qt::CaseInsensitive);
  return found.isEmpty() ? QString() : found.first();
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

QString ChooseIconTheme(const QString& platformTheme, const QString& gtkTheme,
                        const QStringList& paths) {
  for (const QString& theme : {platformTheme, gtkTheme, QString("Adwaita")}) {
    if (FullThemeInstalled(theme, paths)) return theme;
  }
  const QString any = AnyFullTheme(paths);
  return any.isEmpty() ? QString("hicolor") : any;
}

void SetUpIconTheme() {
  QStringList paths = IconThemeSearchPaths();
  for (const QString& path : QIcon::themeSearchPaths()) {
    if (!paths.contains(path)) paths << path;
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(ChooseIconTheme(QIcon::themeName(), GtkIconTheme(), paths));
  QIcon::setFallbackThemeName("hicolor");
}
