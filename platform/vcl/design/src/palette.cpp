/*
 * Keeps the palette as an ordered list of pages in step with the form reader's class registry. The
 * pages borrow pointers to class information lying in the registering modules, so a module's
 * entries must be removed while it is still mapped.
 */
#include "vcl/palette.h"

#include <algorithm>

#include "property_editor_registry.h"

namespace {

std::vector<TPalettePage>& Pages() {
  static auto* pages = new std::vector<TPalettePage>();
  return *pages;
}

}  // namespace

void RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes) {
  auto it = std::find_if(Pages().begin(), Pages().end(),
                         [&](const TPalettePage& p) { return p.Name == page; });
  if (it == Pages().end()) it = Pages().insert(Pages().end(), TPalettePage{page, {}});
  for (const TClassInfo* cls : classes) {
    if (!cls->Creator()) throw EComponentError("The class " + cls->Name() + " cannot be created");
    RegisterClass(*cls);
    // Registering a class again on the same page leaves its first position unchanged.
    if (std::find(it->Classes.begin(), it->Classes.end(), cls) == it->Classes.end()) {
      it->Classes.push_back(cls);
    }
  }
}

const std::vector<TPalettePage>& PalettePages() { return Pages(); }

void UnregisterModuleClasses(HINSTANCE module) {
  for (TPalettePage& page : Pages()) {
    std::erase_if(page.Classes, [&](const TClassInfo* cls) {
      // The address of the class information tells which module it belongs to.
      if (ModuleOfAddress(cls) != module) return false;
      UnRegisterClass(*cls);
      return true;
    });
  }
  std::erase_if(Pages(), [](const TPalettePage& page) { return page.Classes.empty(); });
  UnregisterModuleEditors(module);
}
