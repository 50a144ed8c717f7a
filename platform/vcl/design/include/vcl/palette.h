// The component palette: the classes packages register, by page, in the
// order they were registered.
#pragma once

#include <string>
#include <vector>

#include "vcl/design_api.h"
#include "vcl/properties.h"
#include "vcl/resources.h"

NESTORA_DESIGN_API_BEGIN

struct TPalettePage {
  std::string Name;
  std::vector<const TClassInfo*> Classes;
};

// Adds the classes to the page (made when it is new) and makes them known
// to the form reader (RegisterClass).
void RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes);
// The pages in the order they were first named.
const std::vector<TPalettePage>& PalettePages();
// Forgets the palette entries, the classes and the property editors whose
// class information lies in module (a package being unloaded).
void UnregisterModuleClasses(HINSTANCE module);

NESTORA_DESIGN_API_END
