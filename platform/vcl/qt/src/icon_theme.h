// Theme icons on every platform plugin and desktop. The offscreen
// platform searches only Qt's resources, and a plain X session (no
// desktop named) gets the "hicolor" theme, which has no folder icons: the
// search paths of the freedesktop Icon Theme rules, and a full theme.
#pragma once

#include <QString>
#include <QStringList>

// ~/.icons, $XDG_DATA_HOME/icons, then each $XDG_DATA_DIRS/icons.
QStringList IconThemeSearchPaths();
// The first of these installed in paths that is a full theme (not
// hicolor): the platform's theme, the one GTK's settings name, Adwaita,
// else any installed one (by name); hicolor when there is none.
QString ChooseIconTheme(const QString& platformTheme, const QString& gtkTheme,
                        const QStringList& paths);
// Adds those paths to Qt's and sets the theme ChooseIconTheme picks;
// hicolor stays the fallback.
void SetUpIconTheme();
