// The program's version block (vcl/resources.h), registered with the
// other resources before main runs.
#include "vcl/resources.h"

namespace {

const bool registered = [] {
  TVersionInfo info;
  info.FileVersion = {1, 1, 0, 12};
  info.ProductVersion = {1, 0, 0, 0};
  info.Language = 0x0407;
  info.CodePage = 1252;
  info.Strings = {{"CompanyName", ""},           {"FileDescription", ""},
                  {"FileVersion", "1.1.0.12"},   {"InternalName", ""},
                  {"LegalCopyright", ""},        {"LegalTrademarks", ""},
                  {"OriginalFilename", ""},      {"ProductName", "TNestora Test-Utility"},
                  {"ProductVersion", "1.0.0.0"}, {"Comments", ""}};
  RegisterVersionInfo(info);
  return true;
}();

}  // namespace
