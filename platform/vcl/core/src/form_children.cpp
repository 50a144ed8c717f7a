/*
 * Applies one set of nesting rules to reading and writing form descriptions. WhyNotInside judges
 * by class alone, so a description can be checked before its objects exist; SetParentComponent
 * then makes the link, and ChildComponents follows the links to list what belongs inside a
 * component.
 */
#include "form_children.h"

#include "vcl/controls.h"
#include "vcl/menus.h"
#include "vcl/properties.h"

// Controls are tested first, then menu items; what is left may sit only directly in the root. A
// control needs a windowed parent even when that parent is the root.
std::string WhyNotInside(const TClassInfo& parent, bool parentIsRoot, const TClassInfo& child) {
  if (child.InheritsFrom(TControl::StaticClass())) {
    if (parent.InheritsFrom(TWinControl::StaticClass())) return "";
    return "A " + child.Name() + " needs a windowed control to sit in, not a " + parent.Name();
  }
  if (child.InheritsFrom(TMenuItem::StaticClass())) {
    if (parent.InheritsFrom(TPopupMenu::StaticClass()) ||
        parent.InheritsFrom(TMenuItem::StaticClass())) {
      return "";
    }
    return "A " + child.Name() + " belongs in a menu, not in a " + parent.Name();
  }
  if (parentIsRoot) return "";
  return "A " + child.Name() + " belongs directly in the form, not in a " + parent.Name();
}

void SetParentComponent(TComponent& child, TComponent& parent) {
  if (auto* control = dynamic_cast<TControl*>(&child)) {
    // The reference cast throws std::bad_cast for a parent that is not windowed, so the class
    // check has to come first.
    control->SetParent(&dynamic_cast<TWinControl&>(parent));
  } else if (auto* item = dynamic_cast<TMenuItem*>(&child)) {
    if (auto* menu = dynamic_cast<TPopupMenu*>(&parent)) {
      menu->Items()->Add(item);
    } else {
      dynamic_cast<TMenuItem&>(parent).Add(item);
    }
  }
}

namespace {

bool HasParent(const TComponent& c) {
  if (auto* control = dynamic_cast<const TControl*>(&c)) return control->Parent() != nullptr;
  if (auto* item = dynamic_cast<const TMenuItem*>(&c)) return item->Parent() != nullptr;
  return false;
}

void AddItems(const TMenuItem& parent, TComponent& root, std::vector<TComponent*>& out) {
  for (int i = 0; i < parent.Count(); ++i) {
    // Items with another owner are left out, as they are not part of root's description.
    if (parent.Items(i)->Owner() == &root) out.push_back(parent.Items(i));
  }
}

}  // namespace

std::vector<TComponent*> ChildComponents(TComponent& component, TComponent& root) {
  std::vector<TComponent*> children;
  if (auto* win = dynamic_cast<TWinControl*>(&component)) {
    for (int i = 0; i < win->ControlCount(); ++i) {
      if (win->Controls(i)->Owner() == &root) children.push_back(win->Controls(i));
    }
  } else if (auto* menu = dynamic_cast<TPopupMenu*>(&component)) {
    AddItems(*menu->Items(), root, children);
  } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
    AddItems(*item, root, children);
  }
  // The form's components without a place of their own come after its
  // controls.
  if (&component == &root) {
    for (int i = 0; i < root.ComponentCount(); ++i) {
      TComponent* c = root.Components(i);
      // A component with a parent is listed under that parent instead, so it is not written twice.
      if (!HasParent(*c)) children.push_back(c);
    }
  }
  return children;
}
