// What the package's files share: its own module and the routines of its
// unit table.
#pragma once

#include "vcl/resources.h"

// The package's image, named as its resources are.
HINSTANCE PackageInstance();

// Unit Nestora's initialisation and finalisation.
void NestoraInitialization();
void NestoraFinalization();
