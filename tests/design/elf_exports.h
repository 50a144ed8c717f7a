// The names a shared library exports: the defined global and weak symbols
// of its dynamic symbol table, read from the file.
#pragma once

#include <set>
#include <string>

std::set<std::string> ElfExports(const std::string& fileName);
