// The part of a file's name that its type, guessed from the name alone,
// rests on. GIO looks for a glob of the type database that matches the whole
// name ("meson.build", "makefile.*"), then for the longest type suffix the
// name ends in (".tar.gz", ".pdf", "~"), and only then tries the other globs;
// so "a.final v3.pdf" and "b.pdf" share a type, and names with equal keys
// always do.
#pragma once

#include <string_view>

namespace shellns {

// The key of name: a tail of it, or all of it; empty when a glob may match
// the name from its first byte, so that only the whole name tells (such a
// name could equal another's tail and still differ in type).
std::string_view TypeKey(std::string_view name);

}  // namespace shellns
