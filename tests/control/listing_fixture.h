// The listing tests' control: shown over the in-memory desktop.
#pragma once

#include "control_fixture.h"

class ListingTest : public ControlTest {
 protected:
  // A shown control whose root is the in-memory desktop, with options.
  TNestora* DesktopControl(TVisOptions options = {TF_FOLDERS}) {
    TNestora* tree = NewControl();
    tree->SetOptions(options);
    tree->HandleNeeded();
    return tree;
  }
};
