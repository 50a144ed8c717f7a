// Events are method pointers: a piece of code bound to the object it runs
// on. Two events are equal when they run the same code on the same object,
// so a control can save a host's handler, compare it and call it later.
// Handlers bound by a form's method table carry their method name, which
// is what a form description stores.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vcl/sysutils.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

class TObject;

// A number no other lambda binding of the process has.
std::uint64_t NextEventIdentity();

// An event of any signature; TEvent<...> is the typed view of it.
class TMethod {
 public:
  TMethod() = default;

  bool Assigned() const { return FCode != nullptr; }
  // The handler's method name; empty for handlers bound in code.
  const std::string& Name() const { return FName; }
  // The object the handler runs on (nullptr for free code).
  const void* Data() const { return FData; }
  // typeid(void(Args...)) of the event type it was made for.
  const std::type_info* Signature() const { return FSignature; }

  friend bool operator==(const TMethod& a, const TMethod& b) {
    if (!a.Assigned() || !b.Assigned()) return a.Assigned() == b.Assigned();
    return a.FData == b.FData && a.FIdentity == b.FIdentity && *a.FSignature == *b.FSignature;
  }

 private:
  template <class... Args>
  friend class TEvent;

  std::shared_ptr<const void> FCode;
  const std::type_info* FSignature = nullptr;
  const void* FData = nullptr;
  std::string FIdentity;  // the member pointer's bytes, or a unique number
  std::string FName;
};

// Raised when an event is given a handler of another signature.
class EEventError : public Exception {
 public:
  using Exception::Exception;
};

template <class... Args>
class TEvent {
  using Function = std::function<void(Args...)>;

 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}

  // A method of an object: TEvent(this, &TForm1::Nestora1Change).
  template <class C, class D>
  requires std::is_base_of_v<D, C> TEvent(C* object, void (D::*method)(Args...),
                                          std::string name = {}) {
    D* target = object;
    Make(Function(
             [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
         target, IdentityOf(method), std::move(name));
  }

  // Any callable; each such binding is its own identity (copies of it
  // compare equal, a second binding of the same lambda does not).
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TEvent> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
           std::is_invocable_r_v<void, F&, Args...>)
      TEvent(F fn, const void* data = nullptr, std::string name = {}) {
    Make(Function(std::move(fn)), data, "#" + std::to_string(NextEventIdentity()), std::move(name));
  }

  // The typed view of a stored method; an unassigned method gives an
  // unassigned event.
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    if (!m.Assigned()) return e;
    if (*m.Signature() != typeid(void(Args...))) {
      throw EEventError("The handler \"" + m.Name() + "\" does not fit this event");
    }
    e.FMethod = m;
    return e;
  }
  static const std::type_info& Signature() { return typeid(void(Args...)); }

  explicit operator bool() const { return FMethod.Assigned(); }
  bool Assigned() const { return FMethod.Assigned(); }
  const TMethod& Method() const { return FMethod; }
  const std::string& Name() const { return FMethod.Name(); }

  // Calling an unassigned event does nothing.
  void operator()(Args... args) const {
    if (!FMethod.Assigned()) return;
    // Hold the code while it runs: a handler may reassign this event.
    std::shared_ptr<const void> code = FMethod.FCode;
    (*static_cast<const Function*>(code.get()))(std::forward<Args>(args)...);
  }

  friend bool operator==(const TEvent& a, const TEvent& b) { return a.FMethod == b.FMethod; }

 private:
  template <class M>
  static std::string IdentityOf(M method) {
    std::string bytes(sizeof(M), '\0');
    std::memcpy(bytes.data(), &method, sizeof(M));
    return bytes;
  }
  void Make(Function fn, const void* data, std::string identity, std::string name) {
    FMethod.FCode = std::make_shared<const Function>(std::move(fn));
    FMethod.FSignature = &typeid(void(Args...));
    FMethod.FData = data;
    FMethod.FIdentity = std::move(identity);
    FMethod.FName = std::move(name);
  }

  TMethod FMethod;
};

using TNotifyEvent = TEvent<TObject*>;

NESTORA_VCL_API_END
