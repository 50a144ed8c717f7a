// The form reader on arbitrary text: it either reads a form or raises
// EReadError, leaving nothing behind; what it reads, written and read
// again, is written the same way.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TForm form(nullptr);
  try {
    ReadComponentText(form, text);
  } catch (const EReadError&) {
    if (form.ComponentCount() != 0 || !form.ComponentState().Empty()) std::abort();
    return 0;
  }
  const std::string written = WriteComponentText(form);
  TForm again(nullptr);
  ReadComponentText(again, written);  // anything but success is a finding
  if (WriteComponentText(again) != written) std::abort();
  return 0;
}
