/*
 * Builds a tree of components from a form description in two passes. ParseFormText yields the text
 * tree, and Plan checks it against the classes and their properties, converting values without
 * creating anything. Build then creates the components, assigns the values and sets aside
 * references to other components, which Read resolves once all of them exist. If anything throws,
 * ReadParsed frees the components created so far and passes the error on.
 */
#include "vcl/form_reader.h"

#include "form_children.h"
#include "form_text.h"
#include "vcl/loading.h"
#include "vcl/properties.h"

namespace {

bool SameText(const std::string& a, const std::string& b) {
  return AnsiLowerCase(a) == AnsiLowerCase(b);
}

std::string JoinPath(const std::vector<std::string>& path) {
  std::string s;
  for (const std::string& part : path) s += (s.empty() ? "" : ".") + part;
  return s;
}

const char* KindName(TTextValue::TKind kind) {
  switch (kind) {
    case TTextValue::Integer:
      return "a number";
    case TTextValue::Identifier:
      return "an identifier";
    case TTextValue::String:
      return "a string";
    case TTextValue::Set:
      return "a set";
    case TTextValue::List:
      return "a list";
  }
  return "a value";
}

// A property line checked against the class: the sub-objects to walk
// through, the property, and its value (or the name of the component it
// refers to, looked up once every component exists).
struct TPlannedProperty {
  int Line = 0;
  std::vector<const TPropInfo*> Chain;
  TPropValue Value;
  std::string Reference;
};

// Mirrors the text tree with its classes resolved. Text points into the parsed tree, which has to
// outlive the plan.
struct TPlannedObject {
  const TTextObject* Text = nullptr;
  const TClassInfo* Class = nullptr;
  std::vector<TPlannedProperty> Properties;
  std::vector<TPlannedObject> Children;
};

// A reference waiting for its target. Property points into the plan, so the plan's vectors must
// not change or go away until Read is done.
struct TFixup {
  TComponent* Component;
  const TPlannedProperty* Property;
};

class TFormReader {
 public:
  TFormReader(TComponent& root, std::vector<TComponent*>& created)
      : FRoot(root), FCreated(created) {}

  void Read(const TTextObject& text) {
    if (!SameText(text.ClassName, FRoot.ClassName())) {
      throw EReadError(text.Line, "The description is of a " + text.ClassName + ", not of a " +
                                      FRoot.ClassName());
    }
    // Everything the text alone can tell is checked before anything is made.
    const TPlannedObject plan = Plan(text, FRoot.ClassType(), nullptr);
    // The root enters the load sequence before its first change, and each child does so in Build;
    // Finish comes only after the references are set.
    FSequence.Begin(FRoot);
    if (!text.Name.empty()) Guarded(text.Line, [&] { FRoot.SetName(text.Name); });
    Build(FRoot, plan);
    for (const TFixup& f : FFixups) {
      const std::string& name = f.Property->Reference;
      TComponent* target = SameText(name, FRoot.Name()) ? &FRoot : FRoot.FindComponent(name);
      if (!target) throw EReadError(f.Property->Line, "No component named " + name);
      Assign(*f.Component, *f.Property, target);
    }
    Guarded(text.Line, [&] { FSequence.Finish(); });
  }

 private:
  // Gives an error from component code the line it came from. An EReadError already carries a
  // line, so it passes as it is and does not get a second "Line n:" in front. Exceptions not
  // derived from Exception pass unchanged too.
  template <class F>
  static void Guarded(int line, F f) {
    try {
      f();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      throw EReadError(line, e.Message);
    }
  }

  TPlannedObject Plan(const TTextObject& text, const TClassInfo& cls, const TClassInfo* parent) {
    TPlannedObject plan;
    plan.Text = &text;
    plan.Class = &cls;
    // The root has no parent here: it exists already, so neither a creator nor a place is needed.
    if (parent) {
      if (!cls.Creator()) throw EReadError(text.Line, "Class " + cls.Name() + " cannot be created");
      const std::string why = WhyNotInside(*parent, parent == &FRoot.ClassType(), cls);
      if (!why.empty()) throw EReadError(text.Line, why);
    }
    for (const TTextProperty& p : text.Properties) plan.Properties.push_back(PlanProperty(cls, p));
    for (const TTextObject& child : text.Children) {
      const TClassInfo* childClass = GetClass(child.ClassName);
      if (!childClass) throw EReadError(child.Line, "Class " + child.ClassName + " not found");
      plan.Children.push_back(Plan(child, *childClass, &cls));
    }
    return plan;
  }

  // Walks the path one class at a time. For Font.Name, Font is found in the component's class,
  // then Name in the class of Font, giving a Chain of two. The parser puts at least one name in
  // Path, so prop is not null after the loop.
  TPlannedProperty PlanProperty(const TClassInfo& componentClass, const TTextProperty& p) {
    TPlannedProperty plan;
    plan.Line = p.Line;
    const TClassInfo* cls = &componentClass;
    const TPropInfo* prop = nullptr;
    for (std::size_t i = 0; i < p.Path.size(); ++i) {
      prop = cls->FindProperty(p.Path[i]);
      if (!prop) {
        throw EReadError(p.Line, componentClass.Name() + " has no property " + JoinPath(p.Path));
      }
      plan.Chain.push_back(prop);
      const bool last = i + 1 == p.Path.size();
      // Lines.Strings stops at i = 0 with only Lines in the Chain, since Strings is a spelling for
      // the list itself and not a property to look up.
      if (prop->Kind() == TTypeKind::StringList && i + 2 == p.Path.size() &&
          SameText(p.Path[i + 1], "Strings")) {
        break;
      }
      if (last) break;
      if (prop->Kind() != TTypeKind::Object || !prop->Type().ClassType) {
        throw EReadError(p.Line, prop->Name() + " has no property " + p.Path[i + 1]);
      }
      cls = prop->Type().ClassType();
    }
    if (prop->Kind() == TTypeKind::Object) {
      throw EReadError(p.Line, prop->Name() + " is an object; set its properties (" + prop->Name() +
                                   ".Name = ...)");
    }
    if (prop->ReadOnly()) throw EReadError(p.Line, "Property " + prop->Name() + " is read-only");
    // The target may stand further down the text, so only its name is kept.
    if (prop->Kind() == TTypeKind::Class) {
      if (p.Value.Kind != TTextValue::Identifier) WrongType(p, *prop, "a component name");
      plan.Reference = p.Value.Text;
    } else {
      plan.Value = Convert(*prop, p);
    }
    return plan;
  }

  [[noreturn]] static void WrongType(const TTextProperty& p, const TPropInfo& prop,
                                     const char* wanted) {
    throw EReadError(
        p.Line, "Property " + prop.Name() + " needs " + wanted + ", not " + KindName(p.Value.Kind));
  }

  static int NameIndex(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (SameText(names[i], name)) return static_cast<int>(i);
    }
    return -1;
  }

  // Checks the value's kind against the property's and returns the value that Assign later sets.
  // Names match without regard to case.
  TPropValue Convert(const TPropInfo& prop, const TTextProperty& p) {
    const TTextValue& v = p.Value;
    const TTypeInfo& type = prop.Type();
    auto unknownName = [&](const std::string& name) {
      return EReadError(p.Line, "\"" + name + "\" is not a value of " + prop.Name());
    };
    switch (prop.Kind()) {
      case TTypeKind::Boolean:
      case TTypeKind::Enumeration: {
        if (v.Kind != TTextValue::Identifier) {
          WrongType(p, prop, prop.Kind() == TTypeKind::Boolean ? "True or False" : "a name");
        }
        const int index = NameIndex(type.Names, v.Text);
        if (index < 0) throw unknownName(v.Text);
        // The false name is listed first, so index 1 means true.
        if (prop.Kind() == TTypeKind::Boolean) return index == 1;
        return static_cast<std::int64_t>(index);
      }
      case TTypeKind::Integer:
        if (v.Kind == TTextValue::Integer) return v.Number;
        if (v.Kind == TTextValue::Identifier) {
          for (const auto& [value, ident] : type.Idents) {
            if (SameText(ident, v.Text)) return value;
          }
          throw unknownName(v.Text);
        }
        WrongType(p, prop, "a number");
      case TTypeKind::Set: {
        if (v.Kind != TTextValue::Set) WrongType(p, prop, "a set");
        std::uint64_t bits = 0;
        for (const std::string& name : v.Items) {
          const int index = NameIndex(type.Names, name);
          if (index < 0) throw unknownName(name);
          // Each name sets the bit of its index: names 0 and 2 give 1 | 4 = 5. A repeated name
          // changes nothing.
          bits |= std::uint64_t{1} << index;
        }
        return static_cast<std::int64_t>(bits);
      }
      case TTypeKind::String:
        if (v.Kind != TTextValue::String) WrongType(p, prop, "a string");
        return v.Text;
      case TTypeKind::StringList:
        if (v.Kind != TTextValue::List) WrongType(p, prop, "a list of strings");
        return v.Items;
      case TTypeKind::Method: {
        if (v.Kind != TTextValue::Identifier) WrongType(p, prop, "a handler name");
        // Handlers are looked up in the root's class and bound to the root, whichever component
        // has the event.
        const TMethodInfo* method = FRoot.ClassType().FindMethod(v.Text);
        if (!method) {
          throw EReadError(p.Line, FRoot.ClassName() + " has no handler named " + v.Text);
        }
        TMethod bound = method->Bind(FRoot);
        if (*bound.Signature() != *type.Signature) {
          throw EReadError(p.Line, "The handler " + v.Text + " does not fit event " + prop.Name());
        }
        return bound;
      }
      case TTypeKind::Class:
      case TTypeKind::Object:
        break;
    }
    throw EReadError(p.Line, "Property " + prop.Name() + " cannot be read");
  }

  void Assign(TComponent& component, const TPlannedProperty& p, const TPropValue& value) {
    Guarded(p.Line, [&] {
      TObject* target = &component;
      // Follows every link but the last: for Font.Name it fetches the Font object, and Name is set
      // on that.
      for (std::size_t i = 0; i + 1 < p.Chain.size(); ++i) {
        target = std::get<TPersistent*>(p.Chain[i]->Get(*target));
        if (!target) throw EReadError(p.Line, p.Chain[i]->Name() + " is not there");
      }
      p.Chain.back()->Set(*target, value);
    });
  }

  // Sets a component's own properties before creating its children, and recurses so that each
  // child is complete, apart from references, before the next one is made.
  void Build(TComponent& component, const TPlannedObject& plan) {
    for (const TPlannedProperty& p : plan.Properties) {
      if (!p.Reference.empty()) {
        FFixups.push_back({&component, &p});
      } else {
        Assign(component, p, p.Value);
      }
    }
    for (const TPlannedObject& child : plan.Children) {
      const TTextObject& text = *child.Text;
      TComponent* made = nullptr;
      // The root is passed as owner however deep the component is nested; nesting decides only the
      // parent.
      Guarded(text.Line, [&] { made = child.Class->Creator()(&FRoot); });
      // Recorded at once, so that a failure in the steps below still gets it freed.
      FCreated.push_back(made);
      FSequence.Begin(*made);
      Guarded(text.Line, [&] {
        if (!text.Name.empty()) made->SetName(text.Name);
        SetParentComponent(*made, component);
      });
      Build(*made, child);
    }
  }

  TComponent& FRoot;
  std::vector<TComponent*>& FCreated;
  std::vector<TFixup> FFixups;
  TLoadSequence FSequence;
};

void ReadParsed(TComponent& root, const TTextObject& text) {
  std::vector<TComponent*> created;
  try {
    TFormReader(root, created).Read(text);
  } catch (...) {
    // Last created goes first, so children are freed before the parents they sit in. The root is
    // not in the list: it belongs to the caller.
    for (auto it = created.rbegin(); it != created.rend(); ++it) TComponent::Free(*it);
    // A sequence that never finishes leaves root's states clear (a failed
    // Loaded may have left csLoading).
    TLoadSequence().Begin(root);
    throw;
  }
}

}  // namespace

void ReadComponentText(TComponent& root, std::string_view text) {
  ReadParsed(root, ParseFormText(text));
}

// The root's class comes from the text itself. If reading fails, ReadParsed has freed the inner
// components by the time the root is freed here, and the caller gets the exception, not a
// half-built object.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner) {
  const TTextObject tree = ParseFormText(text);
  const TClassInfo* cls = GetClass(tree.ClassName);
  if (!cls) throw EReadError(tree.Line, "Class " + tree.ClassName + " not found");
  if (!cls->Creator()) throw EReadError(tree.Line, "Class " + cls->Name() + " cannot be created");
  TComponent* root = cls->Creator()(owner);
  try {
    ReadParsed(*root, tree);
  } catch (...) {
    TComponent::Free(root);
    throw;
  }
  return root;
}
