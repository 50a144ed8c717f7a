// The user's folders as the XDG base and user directory settings place them.
// Looked up on every call, so that a changed setting is seen at once; the
// settings file is read again only when it has changed.
#pragma once

#include <string>
#include <string_view>

namespace shellns {

std::string HomeDir();
// $XDG_CONFIG_HOME, else ~/.config.
std::string XdgConfigHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::string XdgDataHome();
// A folder of user-dirs.dirs by its key ("DESKTOP", "DOCUMENTS",
// "TEMPLATES"), else its usual place below home (~/Documents).
std::string XdgUserDir(std::string_view key);

}  // namespace shellns
