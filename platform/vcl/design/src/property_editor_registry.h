// Internal: the property editors' registry forgets a module's entries.
#pragma once

#include "vcl/resources.h"

void UnregisterModuleEditors(HINSTANCE module);
