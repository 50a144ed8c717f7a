// The package's description, package information, options and version
// block.
#include <string>

#include "package.h"
#include "vcl/packages.h"
#include "vcl/sysutils.h"

namespace {

// Used twice: as UTF-16 in DESCRIPTION and unconverted in PACKAGEOPTIONS, where a line break
// inside it would split the Description entry.
constexpr const char* DescriptionText = "TNestora: a tree of the shell namespace";

// UTF-16, little-endian, with its terminating zero.
std::string Utf16Bytes(const std::string& text) {
  std::string bytes;
  // The added zero runs through the loop like any other unit, so "A" becomes the four bytes 41 00
  // 00 00.
  for (char16_t unit : Utf8ToUtf16(text) + u'\0') {
    // Low byte first by arithmetic, so the result does not depend on the host's byte order.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TPackageInfo PackageInfo() {
  TPackageInfo info;
  info.Flags = pfPackageModule | pfDesignOnly;
  info.Requires = {"VCLX30", "vcl30"};
  info.Contains = {{ufMainUnit | ufPackageUnit, "NestoraPkg"}, {0, "Nestora"}, {0, "RtlStartup"}};
  return info;
}

std::string PackageOptions() {
  // One name=value pair per line, each ended by a newline, the last one included.
  return std::string("UnitAliases=") + DefaultUnitAliases + "\nDescription=" + DescriptionText +
         "\n";
}

TVersionInfo VersionInfo() {
  TVersionInfo info;
  info.FileVersion = {1, 0, 0, 0};
  info.ProductVersion = {1, 0, 0, 0};
  info.Language = 0x0407;
  info.CodePage = 1252;
  info.Strings = {{"CompanyName", ""},
                  {"FileDescription", "Design-time package of the TNestora component"},
                  {"FileVersion", "1.0.2.a"},
                  {"InternalName", "NestoraPkg"},
                  {"LegalCopyright", "Written by the Nestora developers"},
                  {"LegalTrademarks", ""},
                  {"OriginalFilename", "libNestoraPkg.so"},
                  {"ProductName", "TNestora Component"},
                  {"ProductVersion", "1.0.0.0"},
                  {"Comments", ""}};
  return info;
}

// The version block while the package is loaded.
class TVersionRegistration {
 public:
  // The block is registered under the package's module, and the destructor withdraws it by the
  // same handle; a copy would withdraw it twice, hence the deleted copy operations.
  TVersionRegistration() { RegisterVersionInfo(VersionInfo(), PackageInstance()); }
  ~TVersionRegistration() { UnregisterVersionInfo(PackageInstance()); }
  TVersionRegistration(const TVersionRegistration&) = delete;
  TVersionRegistration& operator=(const TVersionRegistration&) = delete;
};

// These constants exist for what their constructors do at load. PackageInstance finds the module
// from an address, so they do not depend on PackageAttach having filled LibModule first.
const TResourceRegistration Description(PackageInstance(), RT_RCDATA, "DESCRIPTION",
                                        Utf16Bytes(DescriptionText));
const TResourceRegistration Info(PackageInstance(), RT_RCDATA, "PACKAGEINFO",
                                 WritePackageInfo(PackageInfo()));
const TResourceRegistration Options(PackageInstance(), RT_RCDATA, "PACKAGEOPTIONS",
                                    PackageOptions());
// Built last of the four and therefore destroyed first when the package unloads.
const TVersionRegistration Version;

}  // namespace
