// The base property editor: every property kind edited as text.
#include <algorithm>

#include "vcl/design_intf.h"
#include "vcl/forms.h"

namespace {

// One element of a set, a row below the set's own.
class TSetElementProperty : public TPropertyEditor {
 public:
  // The element number is both the index into the type's Names and the bit position in the set's
  // 64-bit value.
  explicit TSetElementProperty(int element) : FElement(element) {}

  TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList, paSortList}; }
  std::string GetName() override { return GetPropInfo().Type().Names.at(FElement); }
  // Shows the first object's state; AllEqual says whether the others share it.
  std::string GetValue() override { return Holds(0) ? "True" : "False"; }
  void GetValues(const TGetStrProc& proc) override {
    proc("False");
    proc("True");
  }
  bool AllEqual() override {
    for (int i = 1; i < PropCount(); ++i) {
      // Only this element's bit is compared, so sets that differ in other elements still count as
      // equal in this row.
      if (Holds(i) != Holds(0)) return false;
    }
    return true;
  }
  void SetValue(const std::string& value) override {
    const std::string v = AnsiLowerCase(value);
    if (v != "true" && v != "false") throw EPropertyError("Not a Boolean value: " + value);
    // For element 2 the bit is 0b100: a set of 0b011 becomes 0b111 on "true" and stays 0b011 on
    // "false".
    const std::uint64_t bit = std::uint64_t{1} << FElement;
    for (const TPropEntry& entry : Entries()) {
      // Each object's own set is read and written back, so the elements in which the selected
      // objects differ stay as they are.
      std::uint64_t bits = Bits(entry);
      bits = v == "true" ? bits | bit : bits & ~bit;
      entry.Prop->Set(*entry.Instance, TPropValue(static_cast<std::int64_t>(bits)));
    }
    Modified();
  }

 private:
  static std::uint64_t Bits(const TPropEntry& entry) {
    return static_cast<std::uint64_t>(std::get<std::int64_t>(entry.Prop->Get(*entry.Instance)));
  }
  bool Holds(int index) const { return (Bits(Entries().at(index)) >> FElement) & 1; }

  int FElement;
};

// The form the selected component lies on (its topmost owner below the
// application): where the names a reference may take are found.
TComponent* RootOf(TPersistent* instance) {
  // An instance that is not a component, such as a nested object being edited, has no root, and
  // GetValues then offers no names for a reference.
  auto* root = dynamic_cast<TComponent*>(instance);
  if (!root) return nullptr;
  while (root->Owner() && !dynamic_cast<TApplication*>(root->Owner())) root = root->Owner();
  return root;
}

}  // namespace

const TPropertyEditorClass& TPropertyEditor::StaticClass() {
  static const TPropertyEditorClass cls{"TPropertyEditor",
                                        [] { return std::make_unique<TPropertyEditor>(); }};
  return cls;
}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::SetPropEntries(TFormDesigner* designer, std::vector<TPropEntry> entries) {
  // The other methods read entry 0 without checking, so an editor must have at least one entry.
  // The test runs before either member changes.
  if (entries.empty()) throw EPropertyError("A property editor needs an object to edit");
  FDesigner = designer;
  FEntries = std::move(entries);
}

void TPropertyEditor::Activate() {}

bool TPropertyEditor::AllEqual() {
  for (int i = 1; i < PropCount(); ++i) {
    // Compares the texts shown, not the stored values; a single object is trivially equal.
    if (GetValueAt(i) != GetValueAt(0)) return false;
  }
  return true;
}

void TPropertyEditor::Edit() {
  const TPropInfo& prop = GetPropInfo();
  if (prop.Kind() == TTypeKind::StringList) {
    // The dialog starts from the first object's lines. Once accepted, the result replaces the
    // lines of every selected object; a cancelled dialog changes nothing and does not notify the
    // designer.
    auto lines = std::get<std::vector<std::string>>(prop.Get(*GetComponent(0)));
    if (EditStringList(GetName(), lines)) {
      for (const TPropEntry& entry : Entries()) entry.Prop->Set(*entry.Instance, lines);
      Modified();
    }
    return;
  }
  // For the remaining kinds Edit steps to the next value, which makes sense only where there is a
  // list of them.
  if (!GetAttributes().Contains(paValueList)) return;
  std::vector<std::string> values;
  GetValues([&](const std::string& v) { values.push_back(v); });
  if (values.empty()) return;
  auto it = std::find(values.begin(), values.end(), GetValue());
  // Steps on and wraps round: with "False" and "True", "False" goes to "True" and "True" back to
  // "False". A current value that is not in the list also leads to the first.
  SetValue(it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1));
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
  const TPropInfo& prop = GetPropInfo();
  TPropertyAttributes attributes;
  switch (prop.Kind()) {
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
      attributes = {paMultiSelect, paValueList, paSortList, paRevertable};
      break;
    case TTypeKind::Integer:
      attributes = {paMultiSelect, paRevertable};
      // A plain number has no list; one whose type names some of its values offers those names.
      if (!prop.Type().Idents.empty()) attributes.Include(paValueList);
      break;
    case TTypeKind::Set:
      // The set's own row is read-only as text; its elements are changed in the rows GetProperties
      // makes.
      attributes = {paMultiSelect, paSubProperties, paReadOnly, paRevertable};
      break;
    case TTypeKind::String:
      attributes = {paMultiSelect, paRevertable};
      break;
    case TTypeKind::StringList:
      attributes = {paMultiSelect, paDialog, paReadOnly};
      break;
    case TTypeKind::Class:
    case TTypeKind::Method:
      attributes = {paMultiSelect, paValueList, paSortList, paRevertable};
      break;
    case TTypeKind::Object:
      attributes = {paMultiSelect, paSubProperties, paReadOnly};
      break;
  }
  if (prop.ReadOnly() && prop.Kind() != TTypeKind::Object) attributes.Include(paReadOnly);
  return attributes;
}

int TPropertyEditor::GetEditLimit() { return 255; }

std::string TPropertyEditor::GetName() { return GetPropInfo().Name(); }

void TPropertyEditor::GetProperties(const TGetPropEditProc& proc) {
  const TPropInfo& prop = GetPropInfo();
  if (prop.Kind() == TTypeKind::Set) {
    for (int element = 0; element < static_cast<int>(prop.Type().Names.size()); ++element) {
      auto editor = std::make_unique<TSetElementProperty>(element);
      // The element editors get the set's own entries: all of them edit the same property, each
      // through its own bit.
      editor->SetPropEntries(FDesigner, FEntries);
      proc(std::move(editor));
    }
    return;
  }
  if (prop.Kind() != TTypeKind::Object) return;
  std::vector<TPersistent*> objects;
  for (const TPropEntry& entry : FEntries) {
    auto* object = std::get<TPersistent*>(entry.Prop->Get(*entry.Instance));
    // One selected object without a nested object is enough to leave out the sub-rows, since they
    // could not apply to the whole selection.
    if (!object) return;
    objects.push_back(object);
  }
  // The first nested object's class determines the rows and their order, and also the choice of
  // editor for each.
  const TClassInfo& cls = objects.front()->ClassType();
  for (const TPropInfo* sub : cls.Properties()) {
    std::vector<TPropEntry> entries;
    for (TPersistent* object : objects) {
      // The nested objects may be of different classes, so each is asked by name for its own
      // property record, which is then paired with it.
      const TPropInfo* own = object->ClassType().FindProperty(sub->Name());
      if (!own) return;
      entries.push_back({object, own});
    }
    std::unique_ptr<TPropertyEditor> editor = GetPropertyEditorClass(*sub, cls).Create();
    // The entries must be set before Initialize, so that an override can already read the
    // property.
    editor->SetPropEntries(FDesigner, std::move(entries));
    editor->Initialize();
    proc(std::move(editor));
  }
}

std::string TPropertyEditor::GetValueAt(int index) const {
  const TPropEntry& entry = FEntries.at(index);
  switch (entry.Prop->Kind()) {
    case TTypeKind::Object: {
      auto* object = std::get<TPersistent*>(entry.Prop->Get(*entry.Instance));
      // The class name stands in for the value, as in "(TFont)"; a missing object shows as empty
      // text.
      return object ? "(" + object->ClassName() + ")" : "";
    }
    case TTypeKind::StringList:
      return "(TStrings)";
    default:
      return PropValueToText(*entry.Instance, *entry.Prop, entry.Prop->Get(*entry.Instance));
  }
}

std::string TPropertyEditor::GetValue() { return GetValueAt(0); }

void TPropertyEditor::GetValues(const TGetStrProc& proc) {
  const TPropInfo& prop = GetPropInfo();
  switch (prop.Kind()) {
    case TTypeKind::Boolean:
      proc("False");
      proc("True");
      break;
    case TTypeKind::Enumeration:
      for (const std::string& name : prop.Type().Names) proc(name);
      break;
    case TTypeKind::Integer:
      for (const auto& ident : prop.Type().Idents) proc(ident.second);
      break;
    case TTypeKind::Class: {
      TComponent* root = RootOf(GetComponent(0));
      if (!root || !prop.Type().ClassType) break;
      const TClassInfo& wanted = *prop.Type().ClassType();
      std::vector<std::string> names;
      // The root is not among its own components, so it is tried separately. Components without a
      // name are left out because a reference is chosen by name.
      if (root->InheritsFrom(wanted) && !root->Name().empty()) names.push_back(root->Name());
      for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        if (c->InheritsFrom(wanted) && !c->Name().empty()) names.push_back(c->Name());
      }
      // Sorted so that the root's name takes its place among the components' instead of standing
      // first.
      std::sort(names.begin(), names.end());
      for (const std::string& name : names) proc(name);
      break;
    }
    default:
      break;
  }
}

void TPropertyEditor::Initialize() {}

void TPropertyEditor::SetValue(const std::string& value) {
  const TPropInfo& prop = GetPropInfo();
  // The paReadOnly attribute only describes the property to a caller; this check is what refuses
  // the change.
  if (prop.ReadOnly()) throw EPropertyError("The property " + prop.Name() + " is read-only");
  for (const TPropEntry& entry : FEntries) {
    // The text is converted anew for each entry, because the conversion depends on the instance
    // and its own property record.
    entry.Prop->Set(*entry.Instance, PropValueFromText(*entry.Instance, *entry.Prop, value));
  }
  Modified();
}

void TPropertyEditor::Modified() {
  // The designer is optional: without one the values are still set and nobody is told.
  if (FDesigner) FDesigner->Modified();
}
