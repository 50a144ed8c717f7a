// The package's entry points, its unit table and its library entry.
#include <array>

#include "package.h"
#include "vcl/modules.h"
#include "vcl/packages.h"

namespace {

// One pair per unit the package uses, in link order: the run time's and
// the component library's units, whose start-up runs in their own
// libraries' constructors, then unit Nestora.
constexpr int UnitCount = 32;

constexpr auto MakeUnits() {
  std::array<TPackageUnitEntry, UnitCount> units{};
  units[UnitCount - 1] = {NestoraInitialization, NestoraFinalization};
  return units;
}

constexpr std::array<TPackageUnitEntry, UnitCount> Units = MakeUnits();
constexpr TPackageInfoTable InfoTable = {UnitCount, Units.data()};

TLibModule LibModule;

// The library entry: on load, the module is registered with the run time
// together with its language resources, if a module of them lies beside
// the package's file; on unload both go.
__attribute__((constructor)) void PackageAttach() {
  LibModule.Instance = PackageInstance();
  LoadResourceModule(LibModule, ModuleFileName(LibModule.Instance));
  RegisterModule(&LibModule);
}

__attribute__((destructor)) void PackageDetach() {
  UnregisterModule(&LibModule);
  FreeResourceModule(LibModule);
}

}  // namespace

HINSTANCE PackageInstance() { return ModuleOfAddress(&LibModule); }

extern "C" {

void Initialize() { PackageLoad(&InfoTable); }
void Finalize() { PackageUnload(&InfoTable); }
const TPackageInfoTable* GetPackageInfoTable() { return &InfoTable; }

// The same routines under the package's qualified names.
void QualifiedPackageLoad() __asm__("NestoraPkg.PackageLoad") __attribute__((alias("Initialize")));
void QualifiedPackageUnload() __asm__("NestoraPkg.PackageUnload")
    __attribute__((alias("Finalize")));
const TPackageInfoTable* QualifiedGetPackageInfoTable() __asm__("NestoraPkg.GetPackageInfoTable")
    __attribute__((alias("GetPackageInfoTable")));

}  // extern "C"
