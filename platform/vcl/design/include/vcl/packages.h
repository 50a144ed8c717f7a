// Packages: shared libraries that the form designer loads at design time.
//
// A package exports, with C linkage, Initialize, Finalize and
// GetPackageInfoTable (and the same under "<Package>.PackageLoad",
// "<Package>.PackageUnload" and "<Package>.GetPackageInfoTable"), and each
// unit that registers components exports "<Unit>.Register". It carries the
// resources PACKAGEINFO (the record below), DESCRIPTION (UTF-16 text with
// its terminating zero) and PACKAGEOPTIONS.
//
// Loading runs, in order: the library entry (its ELF constructors, which
// register the module), Initialize, then each contained unit's Register;
// unloading forgets what the package registered, then runs Finalize and
// the library exit (its ELF destructors).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/design_api.h"
#include "vcl/resources.h"
#include "vcl/sysutils.h"

NESTORA_DESIGN_API_BEGIN

// The unit table: one pair per unit in link order. A unit whose start-up
// runs in its own library's constructors has empty routines.
struct TPackageUnitEntry {
  void (*Init)();
  void (*FInit)();
};
struct TPackageInfoTable {
  int UnitCount;
  const TPackageUnitEntry* UnitInfo;
};

// The package-load routine: each unit's Init in order; when one raises,
// the units started so far are finalised in reverse and the exception
// propagates.
void PackageLoad(const TPackageInfoTable* table);
// The package-unload routine: each unit's FInit in reverse order.
void PackageUnload(const TPackageInfoTable* table);

// The PACKAGEINFO record.
constexpr std::uint32_t pfNeverBuild = 0x00000001;
constexpr std::uint32_t pfDesignOnly = 0x00000002;
constexpr std::uint32_t pfRunOnly = 0x00000004;
constexpr std::uint32_t pfModuleTypeMask = 0xC0000000;
constexpr std::uint32_t pfExeModule = 0x00000000;
constexpr std::uint32_t pfPackageModule = 0x40000000;
constexpr std::uint32_t pfLibraryModule = 0x80000000;
constexpr std::uint8_t ufMainUnit = 0x01;
constexpr std::uint8_t ufPackageUnit = 0x02;
constexpr std::uint8_t ufWeakUnit = 0x04;

struct TPackageUnit {
  std::uint8_t Flags = 0;
  std::string Name;
  bool operator==(const TPackageUnit&) const = default;
};
struct TPackageInfo {
  std::uint32_t Flags = 0;
  std::vector<std::string> Requires;
  std::vector<TPackageUnit> Contains;
  bool operator==(const TPackageInfo&) const = default;
};
// Little-endian: the flags (4 bytes), the count of required packages (4)
// and each name (a length byte and the bytes), the count of units (4) and
// each unit (its flags byte, a length byte and the name's bytes).
std::string WritePackageInfo(const TPackageInfo& info);
// EPackageError for a record that is cut short or runs on.
TPackageInfo ReadPackageInfo(std::string_view bytes);

// The platform's unit-alias list, which a package's options name.
extern const char* const DefaultUnitAliases;
// The run-time packages of the platform that a package may require.
const std::vector<std::string>& RuntimePackages();

class EPackageError : public Exception {
 public:
  using Exception::Exception;
};

// Hears each step of loading and unloading by name as it starts:
// "Initialize", "<Unit>.Register", "Finalize".
using TPackageTrace = std::function<void(const std::string&)>;

// A package loaded into the designer; destroying it unloads the package.
class TPackage {
 public:
  // Loads, initialises and registers a design-time package. EPackageError,
  // with the package left unloaded, for a file that cannot be loaded, is
  // not a package, is a run-time only package or requires a package the
  // platform lacks, and when its Initialize or a Register raises.
  static std::unique_ptr<TPackage> Load(const std::string& fileName, TPackageTrace trace = {});
  ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  const std::string& FileName() const { return FFileName; }
  HINSTANCE Instance() const { return FInstance; }
  const TPackageInfo& Info() const { return FInfo; }
  // The DESCRIPTION text.
  const std::string& Description() const { return FDescription; }

 private:
  TPackage() = default;
  void Open();
  void Start();
  void Unload();

  std::string FFileName;
  TPackageTrace FTrace;
  void* FHandle = nullptr;
  HINSTANCE FInstance = nullptr;
  TPackageInfo FInfo;
  std::string FDescription;
  void (*FInitialize)() = nullptr;
  void (*FFinalize)() = nullptr;
  bool FInitialized = false;
};

NESTORA_DESIGN_API_END
