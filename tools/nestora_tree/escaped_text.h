// Text printed one item a line, escaped C style so that a reader can undo it.
#pragma once

#include <string>

// Control characters as \n, \t, \r or \xHH, and "\" itself as "\\": every
// printed backslash starts an escape, so a name holding "\" and "n" never
// reads like one holding a newline, and a path's separators read "\\".
std::string Escaped(const std::string& text);
