// The desktop's settings panels: desktop entries with the Settings category.
#pragma once

#include <string>
#include <vector>

namespace shellns {

struct SettingsEntry {
  std::string id;    // the desktop-file id, "org.example.Panel.desktop"
  std::string name;  // in the user's language where the entry has it
  std::string icon;  // the entry's Icon; empty when it has none
  std::string file;  // the entry's own path
};

// $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications.
std::vector<std::string> ApplicationDirs();

// Of several entries with one id, the one in the earlier directory wins,
// even when it hides the id. Hidden, NoDisplay and nameless entries are
// left out. Sorted by id. An entry file unchanged since the last reading
// (by its stat) is not read again.
std::vector<SettingsEntry> ReadSettingsEntries(const std::vector<std::string>& application_dirs);

}  // namespace shellns
