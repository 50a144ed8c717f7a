// The FileMask text and the mask list behind it: masks are separated by ";"
// only, trimmed of blanks and control characters, and never empty.
#pragma once

#include <string>

#include "vcl/string_list.h"

// Replaces the list's entries with the masks of value, in order and case as
// given; a value of blanks only gives the one mask "*.*", a value of
// separators and blanks gives an empty list.
void ParseFileMask(const std::string& value, TStringList& masks);
// The masks joined by single ";"; empty for an empty list.
std::string JoinFileMask(const TStringList& masks);
