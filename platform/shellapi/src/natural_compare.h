// The order people expect of names: "file9" before "file10", case ignored.
#pragma once

#include <string_view>

namespace shellns {

// Negative, zero or positive. Runs of digits compare by value, letters
// without case; names that still tie compare by their bytes, so only equal
// names are equal.
int NaturalCompare(std::string_view a, std::string_view b);

}  // namespace shellns
