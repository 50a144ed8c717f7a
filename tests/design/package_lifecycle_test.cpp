// Loading and unloading the package: the entry points in the platform's
// order, what each step leaves behind, and the files the loader refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "temp_dir.h"
#include "vcl/modules.h"
#include "vcl/packages.h"
#include "vcl/palette.h"

namespace {

// Compares by name, so it can still be asked after the package and its class info are gone.
bool OnPalette(const std::string& className) {
  for (const TPalettePage& page : PalettePages()) {
    for (const TClassInfo* cls : page.Classes) {
      if (cls->Name() == className) return true;
    }
  }
  return false;
}

// Takes the loader's steps by hand and checks after each one that it had its own effect and no
// more: Initialize alone puts nothing on the palette, Register does.
TEST(PackageLifecycleTest, EachStepOfTheDesignerDoesItsPartInOrder) {
  InstallHeadless();
  TRawPackage pkg(PackageFile());
  // Attach: the module is known to the run time, and nothing is registered.
  TLibModule* module = FindModule(pkg.Instance());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(FindResourceHInstance(pkg.Instance()), pkg.Instance()) << "no language module here";
  EXPECT_FALSE(OnPalette("TNestora"));

  pkg.Call("Initialize");
  EXPECT_FALSE(OnPalette("TNestora"));

  pkg.Call("Nestora.Register");
  // ASSERT ends the test here if the count is wrong, so the indexing below stays within the list.
  ASSERT_EQ(PalettePages().size(), 1u);
  EXPECT_EQ(PalettePages()[0].Name, "Win32");
  ASSERT_EQ(PalettePages()[0].Classes.size(), 1u);
  EXPECT_EQ(PalettePages()[0].Classes[0]->Name(), "TNestora");
  EXPECT_EQ(GetClass("TNestora"), PalettePages()[0].Classes[0]);

  // The palette holds TClassInfo pointers, so the registrations are withdrawn before Close can
  // unmap the package.
  UnregisterModuleClasses(pkg.Instance());
  EXPECT_TRUE(PalettePages().empty());
  EXPECT_EQ(GetClass("TNestora"), nullptr);
  pkg.Call("Finalize");
  const HINSTANCE instance = pkg.Instance();
  pkg.Close();
  // Detach: the module and its resources are gone.
  EXPECT_EQ(FindModule(instance), nullptr);
  // Starts as true, so the check below passes only if FindResource itself reports the miss.
  bool found = true;
  FindResource(instance, RT_RCDATA, "PACKAGEINFO", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(FindVersionInfo(instance), nullptr);
}

// PackageLoad and Initialize each count as one initialisation. The count runs 1, 2, then 1 after
// Finalize, so the unit must still register and create its class; PackageUnload takes back the
// last one.
TEST(PackageLifecycleTest, InitialisingTwiceNeedsTwoFinalisations) {
  InstallHeadless();
  TRawPackage pkg(PackageFile());
  pkg.Call("NestoraPkg.PackageLoad");
  pkg.Call("Initialize");
  pkg.Call("Finalize");
  // The unit still works after the first of two finalisations.
  pkg.Call("Nestora.Register");
  auto* form = new TForm(Application);
  TComponent* tree = FindClass("TNestora").Creator()(form);
  EXPECT_EQ(tree->ClassName(), "TNestora");
  // Frees the tree with its owner while the unit is still initialised.
  TComponent::Free(form);
  UnregisterModuleClasses(pkg.Instance());
  pkg.Call("NestoraPkg.PackageUnload");
}

TEST(PackageLifecycleTest, TheLoaderRunsInitializeRegisterAndAtUnloadFinalize) {
  InstallHeadless();
  // Declared before the package because the callback keeps a reference to it and is called again
  // at unload, when it adds "Finalize".
  std::vector<std::string> steps;
  auto package = TPackage::Load(PackageFile(), [&](const std::string& s) { steps.push_back(s); });
  EXPECT_EQ(steps, (std::vector<std::string>{"Initialize", "Nestora.Register"}));
  EXPECT_NE(package->Description().find("TNestora"), std::string::npos);
  EXPECT_TRUE(OnPalette("TNestora"));
  // Copied now, as the package object is gone when the lookups after the reset need it.
  const HINSTANCE instance = package->Instance();
  EXPECT_NE(FindModule(instance), nullptr);
  package.reset();
  EXPECT_EQ(steps.back(), "Finalize");
  EXPECT_FALSE(OnPalette("TNestora"));
  EXPECT_EQ(GetClass("TNestora"), nullptr);
  EXPECT_EQ(FindModule(instance), nullptr);
  // And again: nothing of the first load is in the way.
  package = TPackage::Load(PackageFile());
  EXPECT_TRUE(OnPalette("TNestora"));
}

// One file the loader must refuse, with a part of the message expected. An empty File makes the
// test write a text file of its own and load that.
struct Refusal {
  const char* Name;
  std::string File;
  const char* Message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.Name; }

class PackageRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PackageRefusalTest, TheLoaderRefusesWithAClearMessageAndLeavesNothing) {
  InstallHeadless();
  TempDir dir;
  std::string file = GetParam().File;
  if (file.empty()) {
    dir.MakeFile("notes.so", "not a library\n");
    file = dir.Path("notes.so");
  }
  try {
    TPackage::Load(file);
    // FAIL records the failure and returns; it throws nothing, so the handler below sees only what
    // Load raised. An exception of another type leaves the test body and fails it too.
    FAIL() << "loaded " << file;
  } catch (const EPackageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  // Matters most for FailingRegister, the case that gets as far as running the package's code
  // before it is refused.
  EXPECT_TRUE(PalettePages().empty());
}

// The last argument names each case after its Name field, which must therefore be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PackageRefusalTest,
    ::testing::Values(Refusal{"NotALibrary", "", "cannot be loaded"},
                      Refusal{"Missing", "/nonexistent/libNothing.so", "cannot be loaded"},
                      Refusal{"PlainLibrary", NESTORA_PLAIN_LIBRARY, "is not a package"},
                      Refusal{"RunOnly", NESTORA_RUN_ONLY_PACKAGE, "run-time only"},
                      Refusal{"UnknownRequirement", NESTORA_FOREIGN_PACKAGE,
                              "requires the package"},
                      Refusal{"FailingRegister", NESTORA_FAILING_PACKAGE, "no palette today"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(PackageRefusalTest, AFailingRegisterIsUnloadedAfterItsFinalize) {
  InstallHeadless();
  std::vector<std::string> steps;
  EXPECT_THROW(
      TPackage::Load(NESTORA_FAILING_PACKAGE, [&](const std::string& s) { steps.push_back(s); }),
      EPackageError);
  // Finalize comes third although Register threw: Load undoes the Initialize that succeeded before
  // the exception reaches the caller.
  EXPECT_EQ(steps, (std::vector<std::string>{"Initialize", "Failing.Register", "Finalize"}));
  EXPECT_TRUE(PalettePages().empty());
}

}  // namespace
