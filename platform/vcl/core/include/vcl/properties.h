// Published properties. Each class lists its properties once, in the
// definition of its StaticClass:
//
//   const TClassInfo& TCustomTreeView::StaticClass() {
//     static const TClassInfo info = TClassInfo::Make<TCustomTreeView>(
//         "TCustomTreeView", &TWinControl::StaticClass(), [](auto& b) {
//           b.Declare("ShowButtons", &TCustomTreeView::ShowButtons,
//                     &TCustomTreeView::SetShowButtons).Default(true);
//         });
//     return info;
//   }
//
// Declare makes a property known without publishing it (a protected
// property of the VCL); Property declares and publishes it; Publish makes a
// property of the class or of a base visible, with a default of its own if
// given. The published list of a class is its base's list followed by what
// the class publishes, in the order it does so. The form reader and writer
// and the object inspector use only this list, through the functions at the
// end of this file.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vcl/classes.h"
#include "vcl/events.h"
#include "vcl/set.h"
#include "vcl/string_list.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

enum class TTypeKind {
  Boolean,
  Integer,      // with optional identifiers for some values (crDefault, clWindow)
  Enumeration,  // by name
  Set,          // "[TF_FOLDERS,TF_HIDDEN]"
  String,
  StringList,  // lines
  Class,       // a reference to a component, by name
  Object,      // an owned sub-object with published properties of its own (Font)
  Method,      // an event, by handler name
};

struct TTypeInfo {
  TTypeInfo(TTypeKind kind, std::string name) : Kind(kind), Name(std::move(name)) {}
  TTypeInfo WithNames(std::vector<std::string> names) const {
    TTypeInfo t = *this;
    t.Names = std::move(names);
    return t;
  }
  TTypeInfo WithIdents(std::vector<std::pair<std::int64_t, std::string>> idents) const {
    TTypeInfo t = *this;
    t.Idents = std::move(idents);
    return t;
  }
  TTypeInfo WithClass(const TClassInfo* (*classType)()) const {
    TTypeInfo t = *this;
    t.ClassType = classType;
    return t;
  }
  TTypeInfo WithSignature(const std::type_info& signature) const {
    TTypeInfo t = *this;
    t.Signature = &signature;
    return t;
  }

  TTypeKind Kind;
  std::string Name;
  // Enumeration and Set: the names of the values by ordinal.
  std::vector<std::string> Names;
  // Integer: identifiers of particular values.
  std::vector<std::pair<std::int64_t, std::string>> Idents;
  // Class and Object: the class a value must be.
  const TClassInfo* (*ClassType)() = nullptr;
  // Method: typeid(void(Args...)).
  const std::type_info* Signature = nullptr;
};

// A property value. Enumerations are ordinals and sets are bits, both in
// the integer; Class values are TComponent*, Object values TPersistent*.
using TPropValue = std::variant<std::monostate, bool, std::int64_t, std::string,
                                std::vector<std::string>, TComponent*, TPersistent*, TMethod>;

class EPropertyError : public EComponentError {
 public:
  using EComponentError::EComponentError;
};

// ---- Type information of C++ types ------------------------------------

template <class T, class Enable = void>
struct TTypeOf;  // specialised per type; see VCL_ENUM and VCL_SET

template <>
struct TTypeOf<bool> {
  static const TTypeInfo& Info();
};
template <class T>
struct TTypeOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const TTypeInfo& Info() {
    static const TTypeInfo info(TTypeKind::Integer, "Integer");
    return info;
  }
};
template <>
struct TTypeOf<std::string> {
  static const TTypeInfo& Info();
};
template <>
struct TTypeOf<TStringList> {
  static const TTypeInfo& Info();
};
template <>
struct TTypeOf<std::vector<std::string>> {
  static const TTypeInfo& Info() { return TTypeOf<TStringList>::Info(); }
};
template <class T>
struct TTypeOf<T*, std::enable_if_t<std::is_base_of_v<TComponent, T>>> {
  static const TTypeInfo& Info() {
    static const TTypeInfo info =
        TTypeInfo(TTypeKind::Class, "").WithClass([] { return &T::StaticClass(); });
    return info;
  }
};
template <class T>
struct TTypeOf<
    T*, std::enable_if_t<std::is_base_of_v<TPersistent, T> && !std::is_base_of_v<TComponent, T>>> {
  static const TTypeInfo& Info() {
    static const TTypeInfo info =
        TTypeInfo(TTypeKind::Object, "").WithClass([] { return &T::StaticClass(); });
    return info;
  }
};
template <class... Args>
struct TTypeOf<TEvent<Args...>> {
  static const TTypeInfo& Info() {
    static const TTypeInfo info =
        TTypeInfo(TTypeKind::Method, "event").WithSignature(TEvent<Args...>::Signature());
    return info;
  }
};

// Names an enumeration's values for the property list:
//   VCL_ENUM(TAlign, "alNone", "alTop", ...)   (at namespace scope)
#define VCL_ENUM(Type, ...)                                                  \
  template <>                                                                \
  struct TTypeOf<Type> {                                                     \
    static const TTypeInfo& Info() {                                         \
      static const TTypeInfo info =                                          \
          TTypeInfo(TTypeKind::Enumeration, #Type).WithNames({__VA_ARGS__}); \
      return info;                                                           \
    }                                                                        \
  };
// A set type of an enumeration named by VCL_ENUM: VCL_SET(TVisOptions, TVisOption)
#define VCL_SET(SetType, Element)                                                        \
  template <>                                                                            \
  struct TTypeOf<TSet<Element>> {                                                        \
    static const TTypeInfo& Info() {                                                     \
      static const TTypeInfo info =                                                      \
          TTypeInfo(TTypeKind::Set, #SetType).WithNames(TTypeOf<Element>::Info().Names); \
      return info;                                                                       \
    }                                                                                    \
  };

// ---- Conversions between C++ values and TPropValue ----------------------

template <class T>
struct TSetTraits : std::false_type {};
template <class E>
struct TSetTraits<TSet<E>> : std::true_type {};
template <class T>
struct TEventTraits : std::false_type {};
template <class... A>
struct TEventTraits<TEvent<A...>> : std::true_type {};

[[noreturn]] void ThrowPropertyTypeError(const char* expected);

template <class T>
TPropValue ToPropValue(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<std::int64_t>(v);
  } else if constexpr (TSetTraits<T>::value) {
    return static_cast<std::int64_t>(v.Bits());
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, TStringList>) {
    return std::vector<std::string>(v.begin(), v.end());
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return v;
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<TComponent, std::remove_pointer_t<T>>) {
    return static_cast<TComponent*>(v);
  } else if constexpr (std::is_pointer_v<T>) {
    return static_cast<TPersistent*>(v);
  } else {
    static_assert(TEventTraits<T>::value, "no property conversion for this type");
    return v.Method();
  }
}

template <class T>
T FromPropValue(const TPropValue& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    ThrowPropertyTypeError("Boolean");
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<T>(*i);
    ThrowPropertyTypeError("Integer");
  } else if constexpr (TSetTraits<T>::value) {
    if (auto* i = std::get_if<std::int64_t>(&v)) {
      return T::FromBits(static_cast<std::uint64_t>(*i));
    }
    ThrowPropertyTypeError("Set");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    ThrowPropertyTypeError("String");
  } else if constexpr (std::is_same_v<T, TStringList>) {
    auto* lines = std::get_if<std::vector<std::string>>(&v);
    if (!lines) ThrowPropertyTypeError("StringList");
    TStringList list;
    for (const std::string& line : *lines) list.Add(line);
    return list;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    if (auto* s = std::get_if<std::vector<std::string>>(&v)) return *s;
    ThrowPropertyTypeError("StringList");
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<TComponent, std::remove_pointer_t<T>>) {
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    auto* c = std::get_if<TComponent*>(&v);
    if (!c) ThrowPropertyTypeError("component");
    if (*c == nullptr) return nullptr;
    if (auto* t = dynamic_cast<T>(*c)) return t;
    ThrowPropertyTypeError(std::remove_pointer_t<T>::StaticClass().Name().c_str());
  } else if constexpr (std::is_pointer_v<T>) {
    auto* p = std::get_if<TPersistent*>(&v);
    if (!p) ThrowPropertyTypeError("object");
    if (auto* t = dynamic_cast<T>(*p)) return t;
    ThrowPropertyTypeError(std::remove_pointer_t<T>::StaticClass().Name().c_str());
  } else {
    static_assert(TEventTraits<T>::value, "no property conversion for this type");
    if (std::holds_alternative<std::monostate>(v)) return T();
    auto* m = std::get_if<TMethod>(&v);
    if (!m) ThrowPropertyTypeError("event");
    return T::FromMethod(*m);
  }
}

// ---- Properties and classes ---------------------------------------------

class TPropInfo {
 public:
  using Getter = std::function<TPropValue(const TObject&)>;
  using Setter = std::function<void(TObject&, const TPropValue&)>;

  TPropInfo(std::string name, const TTypeInfo& type, Getter get, Setter set)
      : FName(std::move(name)), FType(&type), FGet(std::move(get)), FSet(std::move(set)) {}

  const std::string& Name() const { return FName; }
  const TTypeInfo& Type() const { return *FType; }
  TTypeKind Kind() const { return FType->Kind; }
  bool ReadOnly() const { return !FSet; }
  // The declared default (ordinal, set and Boolean properties); none means
  // the value is always stored.
  const std::optional<TPropValue>& DefaultValue() const { return FDefault; }

  // Value access; Set goes through the property's setter and checks the
  // value's kind (and a component's class).
  TPropValue Get(const TObject& object) const { return FGet(object); }
  void Set(TObject& object, const TPropValue& value) const;

  // Whether a form description holds the value: not when the property is
  // marked never stored, when it equals its default, and for empty strings
  // and lists, unset events and nil references.
  bool IsStored(const TObject& object) const;

  // Building.
  template <class T>
  TPropInfo& Default(const T& value) {
    FDefault = ToPropValue(value);
    return *this;
  }
  // A type of the same kind with more to say (an integer with identifiers).
  TPropInfo& OfType(const TTypeInfo& type) {
    FType = &type;
    return *this;
  }
  TPropInfo& NoDefault() {
    FDefault.reset();
    return *this;
  }
  TPropInfo& Stored(bool stored) {
    FStoredFn = nullptr;
    FNeverStored = !stored;
    return *this;
  }
  TPropInfo& StoredIf(std::function<bool(const TObject&)> predicate) {
    FNeverStored = false;
    FStoredFn = std::move(predicate);
    return *this;
  }

 private:
  std::string FName;
  const TTypeInfo* FType;
  Getter FGet;
  Setter FSet;
  std::optional<TPropValue> FDefault;
  bool FNeverStored = false;
  std::function<bool(const TObject&)> FStoredFn;
};

// A method a class publishes by name, so that a form description can bind
// its events to it: the form's event handlers.
struct TMethodInfo {
  std::string Name;
  std::function<TMethod(TObject&)> Bind;
};

template <class C>
class TClassBuilder;

class TClassInfo {
 public:
  using Factory = TComponent* (*)(TComponent* owner);

  template <class C, class F>
  static TClassInfo Make(std::string name, const TClassInfo* parent, F declare) {
    TClassInfo info(std::move(name), parent);
    if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>) {
      info.FFactory = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }
    TClassBuilder<C> builder(info);
    declare(builder);
    return info;
  }
  TClassInfo(std::string name, const TClassInfo* parent);

  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo& other) const;
  // Creates an instance (component classes that can be made from an owner).
  Factory Creator() const { return FFactory; }

  // Published properties, in order, the bases' first.
  const std::vector<const TPropInfo*>& Properties() const { return FPublishedView; }
  // A published property by name (case ignored), nullptr when none.
  const TPropInfo* FindProperty(const std::string& name) const;
  // Any property declared here or in a base, published or not.
  const TPropInfo* FindDeclared(const std::string& name) const;
  // A published method by name (case ignored), here or in a base.
  const TMethodInfo* FindMethod(const std::string& name) const;

 private:
  template <class C>
  friend class TClassBuilder;

  TPropInfo& AddDeclared(TPropInfo prop);
  TPropInfo& Publish(const std::string& name);

  std::string FName;
  const TClassInfo* FParent;
  Factory FFactory = nullptr;
  std::vector<std::shared_ptr<TPropInfo>> FDeclared;
  std::vector<std::shared_ptr<TPropInfo>> FPublished;  // the whole list, bases' first
  std::vector<const TPropInfo*> FPublishedView;
  std::vector<TMethodInfo> FMethods;
};

template <class C>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

  // A property read by a getter and written by a setter (or read-only with
  // nullptr as setter).
  template <class R, class P>
  TPropInfo& Declare(std::string name, R (C::*get)() const, void (C::*set)(P)) {
    using T = std::decay_t<R>;
    static_assert(std::is_same_v<T, std::decay_t<P>>, "getter and setter types differ");
    TPropInfo::Setter setter;
    if (set) {
      setter = [set](TObject& o, const TPropValue& v) {
        (static_cast<C&>(o).*set)(FromPropValue<T>(v));
      };
    }
    return FInfo.AddDeclared(TPropInfo(
        std::move(name), TTypeOf<T>::Info(),
        [get](const TObject& o) { return ToPropValue<T>((static_cast<const C&>(o).*get)()); },
        std::move(setter)));
  }
  template <class R>
  TPropInfo& Declare(std::string name, R (C::*get)() const) {
    using T = std::decay_t<R>;
    return FInfo.AddDeclared(TPropInfo(
        std::move(name), TTypeOf<T>::Info(),
        [get](const TObject& o) { return ToPropValue<T>((static_cast<const C&>(o).*get)()); },
        nullptr));
  }
  // A property that reads and writes a field directly ("state").
  template <class T>
  TPropInfo& Declare(std::string name, T C::*field) {
    return FInfo.AddDeclared(TPropInfo(
        std::move(name), TTypeOf<T>::Info(),
        [field](const TObject& o) { return ToPropValue<T>(static_cast<const C&>(o).*field); },
        [field](TObject& o, const TPropValue& v) {
          static_cast<C&>(o).*field = FromPropValue<T>(v);
        }));
  }
  // An owned sub-object (Font): read-only, its own properties are edited.
  template <class T>
  TPropInfo& DeclareObject(std::string name, T* (C::*get)() const) {
    return FInfo.AddDeclared(TPropInfo(
        std::move(name), TTypeOf<T*>::Info(),
        [get](const TObject& o) {
          return TPropValue(static_cast<TPersistent*>((static_cast<const C&>(o).*get)()));
        },
        nullptr));
  }

  // Declares and publishes.
  template <class... A>
  TPropInfo& Property(std::string name, A... accessors) {
    Declare(name, accessors...);
    return FInfo.Publish(name);
  }
  // Publishes a declared property of this class or a base; the returned
  // entry is this class's own copy (set its default there).
  TPropInfo& Publish(const std::string& name) { return FInfo.Publish(name); }

  // Publishes an event handler of the class under its name.
  template <class... Args>
  void Method(std::string name, void (C::*method)(Args...)) {
    FInfo.FMethods.push_back({name, [method, name](TObject& o) {
                                return TEvent<Args...>(&static_cast<C&>(o), method, name).Method();
                              }});
  }

 private:
  TClassInfo& FInfo;
};

// ---- Classes by name ----------------------------------------------------
//
// What a form description may create: the VCL's own component classes are
// known from the start; a package or program registers its own.
void RegisterClass(const TClassInfo& cls);
// Forgets cls if it is the class registered under its name (a package's
// class, as the package goes).
void UnRegisterClass(const TClassInfo& cls);
// nullptr when no class of that name (case ignored) is registered.
const TClassInfo* GetClass(const std::string& name);
// Raises EComponentError for an unknown name.
const TClassInfo& FindClass(const std::string& name);

// ---- Values as text -----------------------------------------------------
//
// Booleans "True"/"False"; integers in decimal or by identifier; enumerations
// by name; sets as "[a,b]"; string lists one line each, joined with "\n";
// components by name and events by handler name, both resolved from the
// object itself outwards through its owners (a form's own handlers and
// components, then its owner's).
// Object properties have no text. Bad text raises EPropertyError.

std::string PropValueToText(const TObject& object, const TPropInfo& prop, const TPropValue& value);
TPropValue PropValueFromText(const TObject& object, const TPropInfo& prop, const std::string& text);

// By published name; an unknown name raises EPropertyError.
const TPropInfo& PublishedProperty(const TObject& object, const std::string& name);
TPropValue GetPropValue(const TObject& object, const std::string& name);
void SetPropValue(TObject& object, const std::string& name, const TPropValue& value);
std::string GetPropText(const TObject& object, const std::string& name);
void SetPropText(TObject& object, const std::string& name, const std::string& text);

// Looks a component name up among what from and its owners own, and their
// own names, innermost first.
TComponent* ResolveComponentName(const TComponent& from, const std::string& name);
// Binds a published method of from or of one of its owners (innermost first).
TMethod ResolveMethodName(const TComponent& from, const std::string& name);

NESTORA_VCL_API_END
