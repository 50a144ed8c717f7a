// The reader of a package's information record on arbitrary bytes: it
// either refuses them or gives a record that writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/packages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TPackageInfo info;
  try {
    info = ReadPackageInfo(bytes);
  } catch (const EPackageError&) {
    return 0;
  }
  if (WritePackageInfo(info) != bytes) std::abort();
  return 0;
}
