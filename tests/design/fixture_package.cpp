// Packages the loader must refuse, built from one source: FIXTURE_FLAGS
// and FIXTURE_REQUIRES set their package information; with
// FIXTURE_FAILING_REGISTER, Register registers a class and then raises.
#include <string>

#include "vcl/packages.h"
#include "vcl/palette.h"
#include "vcl/std_ctrls.h"

namespace {

constexpr TPackageUnitEntry Units[1] = {{nullptr, nullptr}};
constexpr TPackageInfoTable Table = {1, Units};

// Exists for its address, which lies in this library and so identifies the module that owns the
// resource below.
char Anchor;

TPackageInfo Info() {
  TPackageInfo info;
  info.Flags = FIXTURE_FLAGS;
  info.Requires = {FIXTURE_REQUIRES};
  info.Contains = {{ufMainUnit | ufPackageUnit, "Failing"}};
  return info;
}

// Registered by a static constructor, so the package information is in place as soon as the
// library is loaded, before Initialize is called.
const TResourceRegistration PackageInfo(ModuleOfAddress(&Anchor), RT_RCDATA, "PACKAGEINFO",
                                        WritePackageInfo(Info()));

class TFixtureButton : public TButton {
  VCL_CLASS(TFixtureButton)
 public:
  using TButton::TButton;
};

}  // namespace

const TClassInfo& TFixtureButton::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TFixtureButton>("TFixtureButton", &TButton::StaticClass(), [](auto&) {});
  return info;
}

extern "C" {
void Initialize() { PackageLoad(&Table); }
void Finalize() { PackageUnload(&Table); }
const TPackageInfoTable* GetPackageInfoTable() { return &Table; }
}

#ifdef FIXTURE_FAILING_REGISTER
// The assembler label gives the symbol a name with a dot, which no C++ identifier can have.
void Register() __asm__("Failing.Register");
void Register() {
  RegisterComponents("Fixture", {&TFixtureButton::StaticClass()});
  // The class is already registered when this is thrown, which leaves the loader something to
  // undo.
  throw Exception("no palette today");
}
#endif
