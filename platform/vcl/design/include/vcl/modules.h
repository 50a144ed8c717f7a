// The run time's list of loaded modules. A package's library entry
// registers its module on load (with the language resource module found
// beside its file, if any) and unregisters it on unload; resources are
// then looked up in the language module first.
#pragma once

#include <string>

#include "vcl/design_api.h"
#include "vcl/resources.h"

NESTORA_DESIGN_API_BEGIN

struct TLibModule {
  HINSTANCE Instance = nullptr;     // the module's own image
  HINSTANCE ResInstance = nullptr;  // its language resources, or Instance
  void* ResHandle = nullptr;        // the language module's library, when one was loaded
};

void RegisterModule(TLibModule* module);
void UnregisterModule(TLibModule* module);
// The registered module of instance; nullptr when none.
TLibModule* FindModule(HINSTANCE instance);
// Where instance's resources are: its language module, else itself.
HINSTANCE FindResourceHInstance(HINSTANCE instance);

// The file of a loaded module; empty when unknown.
std::string ModuleFileName(HINSTANCE instance);
// Loads the language resource module of a library file: "<file>.<ll_CC>"
// or "<file>.<ll>" for the language of LC_ALL, LC_MESSAGES or LANG. Sets
// the module's ResInstance and ResHandle; without one, ResInstance is the
// module's own Instance.
void LoadResourceModule(TLibModule& module, const std::string& fileName);
// Unloads the language module that LoadResourceModule loaded.
void FreeResourceModule(TLibModule& module);

NESTORA_DESIGN_API_END
