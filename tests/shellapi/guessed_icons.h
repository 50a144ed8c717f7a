// What GIO makes of a file's name alone, apart from the shell's headers
// (GLib's TRUE and FALSE are macros).
#pragma once

#include <string>

// The generic icon of the type GIO guesses from the name.
std::string GuessedTypeIcon(const std::string& name);
