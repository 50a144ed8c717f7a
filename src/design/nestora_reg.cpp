// Register: puts TNestora on the palette and binds the About editor to its
// About row only.
#include "control/nestora.h"
#include "nestora_about.h"
#include "vcl/palette.h"

// Exported under the unit-qualified name the package loader looks for.
void Register() __asm__("Nestora.Register");

void Register() {
  RegisterComponents("Win32", {&TNestora::StaticClass()});
  RegisterPropertyEditor(TTypeOf<bool>::Info(), &TNestora::StaticClass(), "About",
                         TNestoraAbout::StaticClass());
}
