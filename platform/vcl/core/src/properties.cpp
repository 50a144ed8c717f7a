/*
 * Runs the property system: class descriptions list the declared and published properties, and
 * values pass between objects, variants and text. A class starts with its parent's published list
 * and changes its own copy of it. Access by name goes through PublishedProperty, which throws for
 * an unknown name, and then through TPropInfo::Set, which checks a value before the setter runs.
 * Text is turned into a value by the kind of the property, with component and handler names looked
 * up outward through the owners.
 */
#include "vcl/properties.h"

#include <algorithm>
#include <charconv>

namespace {

// Property, identifier and handler names are compared without regard to case.
bool SameText(const std::string& a, const std::string& b) {
  return AnsiLowerCase(a) == AnsiLowerCase(b);
}

// The position is the value itself for an enumeration and the bit number for a set, so the order
// of the names matters. A miss gives -1.
int NameIndex(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameText(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

[[noreturn]] void BadText(const TPropInfo& prop, const std::string& text) {
  throw EPropertyError("\"" + text + "\" is not a valid value of " + prop.Name());
}

std::int64_t ParseInteger(const TPropInfo& prop, const std::string& text) {
  // Named values are tried first, so clWindow works as well as its number.
  for (const auto& [value, ident] : prop.Type().Idents) {
    if (SameText(ident, text)) return value;
  }
  const std::string t = Trim(text);
  std::int64_t value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars takes a minus sign but not a plus, so the plus is skipped here.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole text must be a number: "12x" stops before the end and is refused, as is a number too
  // large for 64 bits.
  if (t.empty() || ec != std::errc() || end != last) BadText(prop, text);
  return value;
}

// Reads "[A,C]" into bits: with the names A, B, C the elements set bits 0 and 2, giving 5.
std::uint64_t ParseSet(const TPropInfo& prop, const std::string& text) {
  const std::string t = Trim(text);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') BadText(prop, text);
  const std::string inner = t.substr(1, t.size() - 2);
  std::uint64_t bits = 0;
  std::size_t start = 0;
  // Less-or-equal lets the loop run once for "[]", which gives an empty set, and once more after a
  // trailing comma, so that "[A,]" is refused.
  while (start <= inner.size()) {
    std::size_t comma = inner.find(',', start);
    if (comma == std::string::npos) comma = inner.size();
    const std::string name = Trim(inner.substr(start, comma - start));
    if (!name.empty()) {
      const int index = NameIndex(prop.Type().Names, name);
      if (index < 0) BadText(prop, text);
      bits |= std::uint64_t{1} << index;
    } else if (comma != inner.size() || start != 0) {
      BadText(prop, text);  // an empty element between commas
    }
    start = comma + 1;
  }
  return bits;
}

// Null means that the type names no class, and Set then skips the class check.
const TClassInfo* ComponentClass(const TPropInfo& prop) {
  return prop.Type().ClassType ? prop.Type().ClassType() : nullptr;
}

}  // namespace

void ThrowPropertyTypeError(const char* expected) {
  throw EPropertyError(std::string("The value is not of the property's type (") + expected + ")");
}

const TTypeInfo& TTypeOf<bool>::Info() {
  static const TTypeInfo info =
      TTypeInfo(TTypeKind::Boolean, "Boolean").WithNames({"False", "True"});
  return info;
}
const TTypeInfo& TTypeOf<std::string>::Info() {
  static const TTypeInfo info(TTypeKind::String, "String");
  return info;
}
const TTypeInfo& TTypeOf<TStringList>::Info() {
  static const TTypeInfo info(TTypeKind::StringList, "TStrings");
  return info;
}

// ---- TPropInfo -----------------------------------------------------------

void TPropInfo::Set(TObject& object, const TPropValue& value) const {
  // A property declared without a setter can be read but not set.
  if (!FSet) throw EPropertyError("Property " + FName + " is read-only");
  if (Kind() == TTypeKind::Class) {
    // A null component passes unchecked, since it clears the reference.
    if (auto* c = std::get_if<TComponent*>(&value); c && *c) {
      const TClassInfo* cls = ComponentClass(*this);
      if (cls && !(*c)->InheritsFrom(*cls)) {
        throw EPropertyError("Property " + FName + " needs a " + cls->Name() + ", not a " +
                             (*c)->ClassName());
      }
    }
  }
  if (Kind() == TTypeKind::Method) {
    if (auto* m = std::get_if<TMethod>(&value); m && m->Assigned()) {
      // The signatures must match, because the handler will be called with the event's arguments.
      // An unassigned method just clears the event.
      if (*m->Signature() != *FType->Signature) {
        throw EPropertyError("The handler \"" + m->Name() + "\" does not fit event " + FName);
      }
    }
  }
  if (Kind() == TTypeKind::Enumeration) {
    if (auto* i = std::get_if<std::int64_t>(&value)) {
      // Enumeration values are positions in Names: with three names, 0 to 2 are accepted.
      if (*i < 0 || *i >= static_cast<std::int64_t>(FType->Names.size())) {
        throw EPropertyError("Value out of range for " + FName);
      }
    }
  }
  FSet(object, value);
}

// Decides whether a value is worth writing out. Stored(false) and the stored function rule first;
// then empty strings, empty lists, null references and unassigned events are left out.
bool TPropInfo::IsStored(const TObject& object) const {
  if (FNeverStored) return false;
  if (FStoredFn && !FStoredFn(object)) return false;
  const TPropValue value = Get(object);
  switch (Kind()) {
    case TTypeKind::String:
      return !std::get<std::string>(value).empty();
    case TTypeKind::StringList:
      return !std::get<std::vector<std::string>>(value).empty();
    case TTypeKind::Class:
      return std::get<TComponent*>(value) != nullptr;
    case TTypeKind::Method:
      return std::get<TMethod>(value).Assigned();
    case TTypeKind::Object:
      return true;
    default:
      // Without a default the value is stored; with one, only when it differs.
      return !FDefault || !(*FDefault == value);
  }
}

// ---- TClassInfo ----------------------------------------------------------

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : FName(std::move(name)), FParent(parent) {
  if (parent) {
    // The entries are shared with the parent, not copied. That holds because Publish replaces an
    // entry with a new one and doesn't alter the parent's. The parent's list must be complete by
    // now, as later additions don't reach this class.
    FPublished = parent->FPublished;
    FPublishedView = parent->FPublishedView;
  }
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->FParent) {
    // Compared by address, which works as each class has one description. A class counts as
    // inheriting from itself.
    if (c == &other) return true;
  }
  return false;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
  // Sees published properties alone; FindDeclared also finds those that are declared but not
  // published.
  for (const TPropInfo* p : FPublishedView) {
    if (SameText(p->Name(), name)) return p;
  }
  return nullptr;
}

const TPropInfo* TClassInfo::FindDeclared(const std::string& name) const {
  // Goes from this class up to its bases, so a redeclared property hides the base's one.
  for (const TClassInfo* c = this; c; c = c->FParent) {
    for (const auto& p : c->FDeclared) {
      if (SameText(p->Name(), name)) return p.get();
    }
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->FParent) {
    for (const TMethodInfo& m : c->FMethods) {
      if (SameText(m.Name, name)) return &m;
    }
  }
  return nullptr;
}

TPropInfo& TClassInfo::AddDeclared(TPropInfo prop) {
  // Only this class's own declarations are compared; a name that a base declares may be declared
  // again.
  for (const auto& p : FDeclared) {
    if (SameText(p->Name(), prop.Name())) {
      throw EPropertyError(FName + " declares " + prop.Name() + " twice");
    }
  }
  // Each property is allocated separately, so the returned reference stays valid when the vector
  // grows.
  FDeclared.push_back(std::make_shared<TPropInfo>(std::move(prop)));
  return *FDeclared.back();
}

TPropInfo& TClassInfo::Publish(const std::string& name) {
  const TPropInfo* declared = FindDeclared(name);
  if (!declared) throw EPropertyError(FName + " publishes " + name + ", which nobody declares");
  // A copy, so a Default or Stored set on the result affects this class and those derived from it,
  // not the base. That is how TForm gives ParentFont its own default.
  auto entry = std::make_shared<TPropInfo>(*declared);
  // Publishing what a base published already moves it to this place.
  for (std::size_t i = 0; i < FPublished.size(); ++i) {
    if (SameText(FPublished[i]->Name(), name)) {
      // Both lists hold the same properties at the same positions, so they are erased together.
      // The shared entry lives on in the parent.
      FPublished.erase(FPublished.begin() + static_cast<std::ptrdiff_t>(i));
      FPublishedView.erase(FPublishedView.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  FPublished.push_back(entry);
  FPublishedView.push_back(entry.get());
  return *entry;
}

// ---- Text ----------------------------------------------------------------

TComponent* ResolveComponentName(const TComponent& from, const std::string& name) {
  // Looks among the components owned by the starting one, then at the component itself, then does
  // the same for its owner. A button thus finds its siblings at the form. Returns null if no owner
  // knows the name.
  for (const TComponent* c = &from; c; c = c->Owner()) {
    if (TComponent* found = c->FindComponent(name)) return found;
    if (SameText(c->Name(), name)) return const_cast<TComponent*>(c);
  }
  return nullptr;
}

TMethod ResolveMethodName(const TComponent& from, const std::string& name) {
  for (TComponent* c = const_cast<TComponent*>(&from); c; c = c->Owner()) {
    // The nearest owner whose class has the handler wins, and the handler is bound to that owner,
    // not to the component that raises the event.
    if (const TMethodInfo* m = c->ClassType().FindMethod(name)) return m->Bind(*c);
  }
  throw EPropertyError("No handler named " + name);
}

// The variant must hold the alternative that belongs to the property's kind; std::get throws
// otherwise.
std::string PropValueToText(const TObject&, const TPropInfo& prop, const TPropValue& value) {
  const TTypeInfo& type = prop.Type();
  switch (type.Kind) {
    case TTypeKind::Boolean:
      return std::get<bool>(value) ? "True" : "False";
    case TTypeKind::Integer: {
      const std::int64_t v = std::get<std::int64_t>(value);
      for (const auto& [ident_value, ident] : type.Idents) {
        // The first name with this value is used; a value without a name is written as digits.
        if (ident_value == v) return ident;
      }
      return std::to_string(v);
    }
    case TTypeKind::Enumeration: {
      const std::int64_t v = std::get<std::int64_t>(value);
      if (v >= 0 && v < static_cast<std::int64_t>(type.Names.size())) {
        return type.Names[static_cast<std::size_t>(v)];
      }
      return std::to_string(v);
    }
    case TTypeKind::Set: {
      const auto bits = static_cast<std::uint64_t>(std::get<std::int64_t>(value));
      std::string text = "[";
      // Names come out in the type's order: bits 0 and 2 of A, B, C give "[A,C]", which ParseSet
      // reads back as 5.
      for (std::size_t i = 0; i < type.Names.size(); ++i) {
        if (bits & (std::uint64_t{1} << i)) {
          if (text.size() > 1) text += ",";
          text += type.Names[i];
        }
      }
      return text + "]";
    }
    case TTypeKind::String:
      return std::get<std::string>(value);
    case TTypeKind::StringList: {
      std::string text;
      for (const std::string& line : std::get<std::vector<std::string>>(value)) {
        if (!text.empty()) text += "\n";
        text += line;
      }
      return text;
    }
    case TTypeKind::Class: {
      const TComponent* c = std::get<TComponent*>(value);
      return c ? c->Name() : "";
    }
    case TTypeKind::Method:
      return std::get<TMethod>(value).Name();
    case TTypeKind::Object:
      return "";
  }
  return "";
}

// The counterpart of PropValueToText. It only builds the value; the checks of class, signature and
// range happen in TPropInfo::Set.
TPropValue PropValueFromText(const TObject& object, const TPropInfo& prop,
                             const std::string& text) {
  const TTypeInfo& type = prop.Type();
  switch (type.Kind) {
    case TTypeKind::Boolean: {
      const int index = NameIndex(type.Names, Trim(text));
      if (index < 0) BadText(prop, text);
      return index == 1;
    }
    case TTypeKind::Integer:
      return ParseInteger(prop, text);
    case TTypeKind::Enumeration: {
      const int index = NameIndex(type.Names, Trim(text));
      if (index < 0) BadText(prop, text);
      return static_cast<std::int64_t>(index);
    }
    case TTypeKind::Set:
      // Sets travel as signed 64-bit integers in the variant; PropValueToText casts them back
      // before testing bits.
      return static_cast<std::int64_t>(ParseSet(prop, text));
    case TTypeKind::String:
      return text;
    case TTypeKind::StringList: {
      TStringList lines;
      lines.SetText(text);
      return std::vector<std::string>(lines.begin(), lines.end());
    }
    case TTypeKind::Class: {
      // Blank text clears the reference and isn't looked up as a name.
      if (Trim(text).empty()) return static_cast<TComponent*>(nullptr);
      auto* from = dynamic_cast<const TComponent*>(&object);
      // Names are resolved through owners, so an object that isn't a component can't take a
      // reference by name.
      TComponent* found = from ? ResolveComponentName(*from, Trim(text)) : nullptr;
      if (!found) throw EPropertyError("No component named " + Trim(text));
      return found;
    }
    case TTypeKind::Method: {
      // Blank text gives an unassigned method, which detaches the handler.
      if (Trim(text).empty()) return TMethod();
      auto* from = dynamic_cast<const TComponent*>(&object);
      if (!from) throw EPropertyError("No handler named " + text);
      return ResolveMethodName(*from, Trim(text));
    }
    case TTypeKind::Object:
      // Object properties such as a font have no text of their own and end in the error below.
      break;
  }
  throw EPropertyError("Property " + prop.Name() + " has no text form");
}

const TPropInfo& PublishedProperty(const TObject& object, const std::string& name) {
  const TPropInfo* prop = object.ClassType().FindProperty(name);
  if (!prop) throw EPropertyError(object.ClassName() + " has no published property " + name);
  // The reference points into the class description, which is static, so callers such as
  // TLoadSequence can keep its address.
  return *prop;
}

TPropValue GetPropValue(const TObject& object, const std::string& name) {
  return PublishedProperty(object, name).Get(object);
}

void SetPropValue(TObject& object, const std::string& name, const TPropValue& value) {
  PublishedProperty(object, name).Set(object, value);
}

std::string GetPropText(const TObject& object, const std::string& name) {
  const TPropInfo& prop = PublishedProperty(object, name);
  return PropValueToText(object, prop, prop.Get(object));
}

void SetPropText(TObject& object, const std::string& name, const std::string& text) {
  const TPropInfo& prop = PublishedProperty(object, name);
  // The text is converted completely before Set is called, so text that can't be read leaves the
  // property unchanged.
  prop.Set(object, PropValueFromText(object, prop, text));
}
