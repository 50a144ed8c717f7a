/*
 * Loads the whole file into memory, walks the section headers to each dynamic symbol table and
 * looks up the kept names in the string table that sh_link points to. Headers and symbols are read
 * through At, which throws instead of reading past the end.
 */
#include "elf_exports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

template <class T>
T At(const std::vector<char>& bytes, std::size_t offset) {
  // Subtracting avoids the wrap-around that offset + sizeof(T) could have. With 100 bytes, offset
  // 90 and a 64-byte T, 10 < 64 throws.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
    throw std::runtime_error("truncated ELF file");
  }
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

std::set<std::string> ElfExports(const std::string& fileName) {
  // A file that cannot be opened yields no bytes, so the first At reports it as truncated.
  std::ifstream in(fileName, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto header = At<Elf64_Ehdr>(bytes, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
    throw std::runtime_error(fileName + " is not a 64-bit ELF file");
  }
  auto section = [&](std::size_t index) {
    return At<Elf64_Shdr>(bytes, header.e_shoff + index * header.e_shentsize);
  };
  std::set<std::string> names;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    for (std::size_t s = 0; s < symbols.sh_size / sizeof(Elf64_Sym); ++s) {
      const auto sym = At<Elf64_Sym>(bytes, symbols.sh_offset + s * sizeof(Elf64_Sym));
      const int binding = ELF64_ST_BIND(sym.st_info);
      // SHN_UNDEF marks symbols the library imports.
      if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      const std::size_t name = strings.sh_offset + sym.st_name;
      if (name >= bytes.size()) throw std::runtime_error("bad symbol name");
      names.insert(
          std::string(bytes.data() + name, strnlen(bytes.data() + name, bytes.size() - name)));
    }
  }
  return names;
}
