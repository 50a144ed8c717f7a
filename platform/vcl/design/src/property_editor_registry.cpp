/*
 * Keeps one process-wide list of property editor registrations and answers which editor class
 * serves a given property of a given component class. Registering appends an entry, the lookup
 * scans the whole list and scores the entries that fit, and dropping a module removes the entries
 * that point into it. Building the editors for a selection rests on that lookup, run once for each
 * selected component. Entries hold bare pointers, so a module's entries have to go while the
 * module is still loaded.
 */
#include "property_editor_registry.h"

#include <algorithm>

#include "vcl/design_intf.h"

namespace {

// A null ComponentClass stands for any component class and an empty PropertyName for any property
// name. The pointers are not owned; what they point to must outlive the entry.
struct TEditorRegistration {
  const TTypeInfo* PropertyType;
  const TClassInfo* ComponentClass;
  std::string PropertyName;
  const TPropertyEditorClass* EditorClass;
};

std::vector<TEditorRegistration>& Registrations() {
  // Allocated on first use and never freed, so the list is there for callers that run during
  // static initialization or destruction, whatever their order.
  static auto* registrations = new std::vector<TEditorRegistration>();
  return *registrations;
}

// Type information of one type may exist once per library that names it;
// the same kind and name, or for classes the same class, is the same type.
bool SameType(const TTypeInfo& a, const TTypeInfo& b) {
  if (&a == &b) return true;
  if (a.Kind != b.Kind) return false;
  if (a.Kind == TTypeKind::Class || a.Kind == TTypeKind::Object) {
    // ClassType is called only after the test that it is set; without it, two class types match
    // only by address.
    return a.ClassType && b.ClassType && a.ClassType() == b.ClassType();
  }
  if (a.Kind == TTypeKind::Method)
    return a.Signature && b.Signature && *a.Signature == *b.Signature;
  return a.Name == b.Name;
}

// A registration for a class type covers the properties of its descendants.
bool TypeFits(const TTypeInfo& registered, const TTypeInfo& property) {
  if (SameType(registered, property)) return true;
  if (registered.Kind != property.Kind || !registered.ClassType || !property.ClassType)
    return false;
  if (registered.Kind != TTypeKind::Class && registered.Kind != TTypeKind::Object) return false;
  return property.ClassType()->InheritsFrom(*registered.ClassType());
}

}  // namespace

void RegisterPropertyEditor(const TTypeInfo& propertyType, const TClassInfo* componentClass,
                            const std::string& propertyName,
                            const TPropertyEditorClass& editorClass) {
  Registrations().push_back({&propertyType, componentClass, propertyName, &editorClass});
}

const TPropertyEditorClass& GetPropertyEditorClass(const TPropInfo& prop,
                                                   const TClassInfo& componentClass) {
  // Without a fitting entry the plain TPropertyEditor serves. The starting weight of -1 lets even
  // an entry of weight 0 replace it.
  const TPropertyEditorClass* best = &TPropertyEditor::StaticClass();
  int bestWeight = -1;
  for (const TEditorRegistration& r : Registrations()) {
    if (!TypeFits(*r.PropertyType, prop.Type())) continue;
    if (r.ComponentClass && !componentClass.InheritsFrom(*r.ComponentClass)) continue;
    if (!r.PropertyName.empty() && AnsiLowerCase(r.PropertyName) != AnsiLowerCase(prop.Name())) {
      continue;
    }
    // A type-only entry weighs 0, one with a class or a name 1, one with both 2. How closely the
    // type matches does not count.
    const int weight = (r.ComponentClass ? 1 : 0) + (r.PropertyName.empty() ? 0 : 1);
    // With >= the later of two equal entries wins: a name-only entry registered after a class-only
    // one takes over at 1 against 1.
    if (weight >= bestWeight) {
      best = r.EditorClass;
      bestWeight = weight;
    }
  }
  return *best;
}

void UnregisterModuleEditors(HINSTANCE module) {
  std::erase_if(Registrations(), [&](const TEditorRegistration& r) {
    return ModuleOfAddress(r.EditorClass) == module ||
           (r.ComponentClass && ModuleOfAddress(r.ComponentClass) == module) ||
           ModuleOfAddress(r.PropertyType) == module;
  });
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(
    const std::vector<TComponent*>& selection, TFormDesigner* designer) {
  std::vector<std::unique_ptr<TPropertyEditor>> editors;
  if (selection.empty()) return editors;
  for (const TPropInfo* prop : selection.front()->ClassType().Properties()) {
    const TPropertyEditorClass& editorClass =
        GetPropertyEditorClass(*prop, selection.front()->ClassType());
    std::vector<TPropertyEditor::TPropEntry> entries;
    bool common = true;
    for (TComponent* component : selection) {
      const TPropInfo* own = component->ClassType().FindProperty(prop->Name());
      // Each component looks up its own property, and the editor classes are compared by address,
      // so one different editor drops the property for the whole selection.
      if (!own || own->Kind() != prop->Kind() ||
          &GetPropertyEditorClass(*own, component->ClassType()) != &editorClass) {
        common = false;
        break;
      }
      entries.push_back({component, own});
    }
    if (!common) continue;
    std::unique_ptr<TPropertyEditor> editor = editorClass.Create();
    editor->SetPropEntries(designer, std::move(entries));
    editor->Initialize();
    if (selection.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
    editors.push_back(std::move(editor));
  }
  return editors;
}
