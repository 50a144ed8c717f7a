// Theme icons where the platform sets no theme (the offscreen platform
// searches only Qt's resources): the search paths of the freedesktop Icon
// Theme rules, and an installed theme.
#pragma once

#include <QStringList>

// ~/.icons, $XDG_DATA_HOME/icons, then each $XDG_DATA_DIRS/icons.
QStringList IconThemeSearchPaths();
// Adds those paths to Qt's and keeps the platform's theme when it is
// installed; otherwise Adwaita, else hicolor. Falls back to hicolor.
void SetUpIconTheme();
