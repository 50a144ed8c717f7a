// Wildcard masks for file names: "*" matches any run of characters, the
// empty one included, "?" exactly one character, everything else itself.
// Case is ignored (both sides are folded with AnsiLowerCase).
#pragma once

#include <string>

#include "vcl/string_list.h"

bool MatchFileMask(const std::string& name, const std::string& mask);
// True when any mask of the list matches; an empty list lets every name pass.
bool MatchFileMaskList(const std::string& name, const TStringList& masks);
