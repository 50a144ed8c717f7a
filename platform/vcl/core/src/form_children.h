// Which object of a form description a component is written inside, and
// how a component read inside another is put there: controls inside the
// windowed control that is their parent, menu items inside their menu or
// parent item, every other component directly inside the form.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"

// Empty when an object of class child may sit inside one of class parent,
// else why not.
std::string WhyNotInside(const TClassInfo& parent, bool parentIsRoot, const TClassInfo& child);
// Places child inside parent (child's class passed WhyNotInside).
void SetParentComponent(TComponent& child, TComponent& parent);
// The components written inside component, in order; only those root owns.
std::vector<TComponent*> ChildComponents(TComponent& component, TComponent& root);
