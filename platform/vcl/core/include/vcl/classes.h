// The base classes: TObject with its class information, TPersistent, and
// TComponent with ownership, names, states and free notification.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/events.h"
#include "vcl/set.h"
#include "vcl/sysutils.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

class TClassInfo;
class TLoadSequence;

// Declares the class information of a class; its published properties are
// listed once, in the definition of StaticClass (see vcl/properties.h).
#define VCL_CLASS(Class)                  \
 public:                                  \
  static const TClassInfo& StaticClass(); \
  const TClassInfo& ClassType() const override { return StaticClass(); }

class TObject {
 public:
  virtual ~TObject() = default;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const;
  bool InheritsFrom(const TClassInfo& cls) const;
};

// An object with published properties that can be copied from another.
class TPersistent : public TObject {
  VCL_CLASS(TPersistent)
 public:
  // Copies the value of source; the default refuses.
  virtual void Assign(const TPersistent& source);
};

// Raised for misuse of components: a bad or duplicate name, a failed
// conversion of a property value.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum TComponentStateFlag {
  csLoading,     // read from a form description; cleared by Loaded
  csReading,     // its properties are being read right now
  csWriting,     // its properties are being written
  csDestroying,  // being destroyed
  csDesigning,   // lives on a form of the designer
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  VCL_CLASS(TComponent)
 public:
  // The owner destroys this component with itself.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Marks the component (and what it owns) as being destroyed, then
  // deletes it. Prefer it to delete: handlers can see csDestroying while
  // the derived classes are still whole.
  static void Free(TComponent* component);

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index); }
  // An owned component by name, ignoring case; nullptr when none.
  TComponent* FindComponent(const std::string& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  const std::string& Name() const { return FName; }
  // A name is empty or an identifier, unique among the owner's components.
  virtual void SetName(const std::string& name);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t tag) { FTag = tag; }

  TComponentState ComponentState() const { return FComponentState; }
  bool Loading() const { return FComponentState.Contains(csLoading); }
  bool Reading() const { return FComponentState.Contains(csReading); }
  bool Designing() const { return FComponentState.Contains(csDesigning); }
  bool Destroying() const { return FComponentState.Contains(csDestroying); }
  // Design mode of this component and of everything it owns; a component
  // inserted into one in design mode joins it.
  void SetDesigning(bool value);

  // Both components are told (Notification with opRemove) when the other
  // is destroyed; for references across owners.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

 protected:
  // The form description has been read; the base clears csLoading.
  virtual void Loaded();
  // AComponent is being inserted into or removed from this one's owner
  // (passed on to everything this one owns), or a component asked for free
  // notification is going. Clear every reference to a removed component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Sets csDestroying here and in every owned component.
  virtual void BeginDestroying();

 private:
  friend class TLoadSequence;

  void Insert(TComponent* component);
  void Remove(TComponent* component);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState;
};

NESTORA_VCL_API_END
