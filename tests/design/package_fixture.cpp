/*
 * Opens the built package either by bare dlopen, each entry point called by hand, or through
 * TPackage::Load with a form beside it. The fixture notes the shell allocator's block count before
 * loading and compares it once form and package are gone. Components that PlaceNestora puts on the
 * form can be handed to Row to get their property editors.
 */
#include "package_fixture.h"

#include <dlfcn.h>
#include <link.h>

#include "vcl/palette.h"

std::string PackageFile() { return NESTORA_PKG; }

TRawPackage::TRawPackage(const std::string& fileName)
    : FHandle(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL)), FInstance(nullptr) {
  if (!FHandle) throw std::runtime_error(dlerror());
  link_map* map = nullptr;
  // l_ld points at the library's own dynamic section, so its address identifies the module.
  if (dlinfo(FHandle, RTLD_DI_LINKMAP, &map) == 0) FInstance = ModuleOfAddress(map->l_ld);
}

TRawPackage::~TRawPackage() { Close(); }

void* TRawPackage::Symbol(const char* name) const {
  void* address = FHandle ? dlsym(FHandle, name) : nullptr;
  // dlsym also searches the library's dependencies; a name found in one of those counts as
  // missing.
  return address && ModuleOfAddress(address) == FInstance ? address : nullptr;
}

void TRawPackage::Call(const char* name) const {
  auto* routine = reinterpret_cast<void (*)()>(Symbol(name));
  if (!routine) throw std::runtime_error(std::string("no entry point ") + name);
  routine();
}

void TRawPackage::Close() {
  if (FHandle) dlclose(FHandle);
  // Cleared so that the destructor's Close does nothing after an explicit one.
  FHandle = nullptr;
}

LoadedPackageTest::LoadedPackageTest()
    : ui(InstallHeadless()),
      liveBlocks(ShellMallocLiveBlocks()),
      package(TPackage::Load(PackageFile())),
      form(new TForm(Application)) {
  form->SetName("DesignForm");
  form->SetBounds(0, 0, 500, 400);
}

LoadedPackageTest::~LoadedPackageTest() {
  // The form frees its components first, while their class's code is still loaded.
  TComponent::Free(form);
  package.reset();
  EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks) << "item ID lists were not given back";
}

TComponent* LoadedPackageTest::PlaceNestora(const std::string& name) {
  const TClassInfo& cls = FindClass("TNestora");
  TComponent* component = cls.Creator()(form);
  component->SetName(name);
  component->SetDesigning(true);
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(form);
  return component;
}

std::unique_ptr<TPropertyEditor> LoadedPackageTest::Row(const std::vector<TComponent*>& selection,
                                                        const std::string& property) {
  for (auto& editor : GetComponentProperties(selection, &designer)) {
    if (editor->GetName() == property) return std::move(editor);
  }
  return nullptr;
}
