// Whether a file's type, guessed from its name, may depend on more than the
// name's tail from its first dot: the type database's globs that do not
// start with "*" ("meson.build", "makefile.*", "[0-9][0-9][0-9].vdr") match
// from the name's first byte. Names that no such glob can match share their
// type with every name of the same tail.
#pragma once

#include <string_view>

namespace shellns {

// True when one of those globs may match name (also for some it does not,
// never the other way round).
bool MatchedFromItsStart(std::string_view name);

}  // namespace shellns
