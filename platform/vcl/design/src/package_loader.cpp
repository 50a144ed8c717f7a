/*
 * Turns a package file into a loaded, registered TPackage and takes it down again. Load calls
 * Open, which maps the library and checks its entry points and information record, and then Start,
 * which calls Initialize and the units' Register routines. FHandle, FInstance and FInitialized
 * record how far this came, and Unload undoes just that much, so the destructor serves a
 * half-loaded package as well as a complete one.
 */
#include <dlfcn.h>
#include <link.h>

#include "vcl/modules.h"
#include "vcl/packages.h"
#include "vcl/palette.h"

namespace {

using TEntryPoint = void (*)();

// The module of a library handle: the one whose image holds its dynamic
// section.
HINSTANCE ModuleOfHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return ModuleOfAddress(map->l_ld);
}

std::string DecodeDescription(std::string_view bytes) {
  std::u16string text;
  // The bytes 41 00 42 00 00 00 give "AB". Text without a terminating zero ends with the data, and
  // an odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return Utf16ToUtf8(text);
}

bool IsRuntimePackage(const std::string& name) {
  for (const std::string& known : RuntimePackages()) {
    // Case does not matter: "VCL30" matches "vcl30".
    if (AnsiLowerCase(known) == AnsiLowerCase(name)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TPackage> TPackage::Load(const std::string& fileName, TPackageTrace trace) {
  // Owned from here on, so an exception from Open or Start destroys the package and thereby
  // unloads it. The constructor is private, which rules out std::make_unique.
  std::unique_ptr<TPackage> package(new TPackage());
  package->FFileName = fileName;
  package->FTrace = std::move(trace);
  try {
    package->Open();
    package->Start();
  } catch (const EPackageError&) {
    throw;
  } catch (const std::exception& e) {
    // The package is unloaded on the way out.
    throw EPackageError(fileName + ": " + e.what());
  }
  return package;
}

TPackage::~TPackage() {
  // An exception leaving a destructor would end the program.
  try {
    Unload();
  } catch (...) {
    // A package that fails while it goes can only be let go.
  }
}

void TPackage::Open() {
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps the
  // packages' equally named entry points out of each other's symbol lookup.
  FHandle = dlopen(FFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* error = dlerror();
    throw EPackageError(FFileName + " cannot be loaded: " + (error ? error : "unknown error"));
  }
  FInstance = ModuleOfHandle(FHandle);
  // dlsym also searches what the library depends on: an entry point must
  // lie in the library itself.
  auto entry = [this](const char* name) {
    void* address = dlsym(FHandle, name);
    if (!address || ModuleOfAddress(address) != FInstance) {
      throw EPackageError(FFileName + " is not a package: it has no entry point " + name);
    }
    return reinterpret_cast<TEntryPoint>(address);
  };
  FInitialize = entry("Initialize");
  FFinalize = entry("Finalize");
  // Only its presence is required; the address is not kept.
  entry("GetPackageInfoTable");

  bool found = false;
  const std::string_view info = FindResource(FInstance, RT_RCDATA, "PACKAGEINFO", &found);
  if (!found) throw EPackageError(FFileName + " is not a package: it has no package information");
  FInfo = ReadPackageInfo(info);
  // The top two bits hold the module type: flags of 0x40000002 mask to 0x40000000, a package, and
  // the design-only bit plays no part.
  if ((FInfo.Flags & pfModuleTypeMask) != pfPackageModule) {
    throw EPackageError(FFileName + " is not a package module");
  }
  if (FInfo.Flags & pfRunOnly) {
    throw EPackageError(FFileName +
                        " is a run-time only package; the designer loads design-time packages");
  }
  for (const std::string& required : FInfo.Requires) {
    if (!IsRuntimePackage(required)) {
      throw EPackageError(FFileName + " requires the package " + required +
                          ", which is not installed");
    }
  }
  std::string_view description =
      FindResource(FindResourceHInstance(FInstance), RT_RCDATA, "DESCRIPTION", &found);
  // The language module need not carry a description, so the package's own image is the fallback.
  if (!found) description = FindResource(FInstance, RT_RCDATA, "DESCRIPTION", &found);
  FDescription = DecodeDescription(description);
}

void TPackage::Start() {
  if (FTrace) FTrace("Initialize");
  FInitialize();
  // Set only once Initialize has returned: if it raises, Finalize is not run, but if a Register
  // below raises, it is.
  FInitialized = true;
  for (const TPackageUnit& unit : FInfo.Contains) {
    const std::string name = unit.Name + ".Register";
    void* address = dlsym(FHandle, name.c_str());
    // A unit without a Register of its own is passed over, including when the name was found in a
    // library this one depends on.
    if (!address || ModuleOfAddress(address) != FInstance) continue;
    if (FTrace) FTrace(name);
    reinterpret_cast<TEntryPoint>(address)();
  }
}

void TPackage::Unload() {
  // Must come before dlclose, because the palette holds pointers to class information inside the
  // library's image.
  if (FInstance) UnregisterModuleClasses(FInstance);
  if (FInitialized) {
    FInitialized = false;
    if (FTrace) FTrace("Finalize");
    FFinalize();
  }
  if (FHandle) {
    void* handle = FHandle;
    FHandle = nullptr;
    dlclose(handle);
  }
}
