/*
 * Ownership, naming and lifetime of components. An owner keeps its components in a list, deletes
 * them with itself and passes insert and remove notices down the tree. Components outside that
 * tree can link up through FreeNotification, which records each in the other's list, so whichever
 * goes first tells the other. The csDestroying and csDesigning states spread from an owner to what
 * it owns.
 */
#include <algorithm>

#include "vcl/classes.h"
#include "vcl/properties.h"

namespace {

// Plain ASCII letters, digits and underscores, whatever the locale: "Button1" passes, "1Button"
// and the empty string do not.
bool IsIdentifier(const std::string& s) {
  if (s.empty()) return false;
  auto letter = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!letter(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [&](unsigned char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info("TObject", nullptr);
  return info;
}

const std::string& TObject::ClassName() const { return ClassType().Name(); }

bool TObject::InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TPersistent>("TPersistent", &TObject::StaticClass(), [](auto&) {});
  return info;
}

void TPersistent::Assign(const TPersistent& source) {
  throw EComponentError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TComponent>("TComponent", &TPersistent::StaticClass(), [](auto& b) {
        b.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
        b.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
      });
  return info;
}

TComponent::TComponent(TComponent* AOwner) {
  // Runs while only the TComponent part of the new object exists, so an owner's opInsert handler
  // must not use it as its final class.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeginDestroying();
  // Tell those who hold references, then drop our own entries in their lists.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    // Both entries are gone before the call, so the loop shrinks on each pass even if the handler
    // drops the link itself.
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free(TComponent* component) {
  if (!component) return;
  // Marks the whole owned tree before any destructor runs, so derived destructors already see
  // csDestroying.
  component->BeginDestroying();
  delete component;
}

void TComponent::BeginDestroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->BeginDestroying();
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Unnamed components are legal and may be many, so an empty name matches none of them.
  if (name.empty()) return nullptr;
  const std::string wanted = AnsiLowerCase(name);
  for (TComponent* c : FComponents) {
    if (AnsiLowerCase(c->FName) == wanted) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner == this) return;
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  if (!component->FName.empty() && FindComponent(component->FName)) {
    throw EComponentError("A component named " + component->FName + " already exists");
  }
  Insert(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component->FOwner != this) return;
  // Sent while the component is still owned and whole in the list; the broadcast skips the
  // component itself.
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
  // What a form in the designer gets, a form read there included, is
  // designed too.
  if (Designing()) component->SetDesigning(true);
}

void TComponent::Remove(TComponent* component) {
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component),
                    FComponents.end());
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Taken out first, so the destructor finds no owner and does not call RemoveComponent on a
    // list being emptied. The newest goes first.
    Remove(c);
    delete c;
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == FName) return;
  if (!name.empty() && !IsIdentifier(name)) {
    throw EComponentError("\"" + name + "\" is not a valid component name");
  }
  if (FOwner && !name.empty()) {
    TComponent* other = FOwner->FindComponent(name);
    // Lookup ignores case, so renaming "button1" to "Button1" finds the component itself, which is
    // no clash.
    if (other && other != this) {
      throw EComponentError("A component named " + name + " already exists");
    }
  }
  FName = name;
}

void TComponent::SetDesigning(bool value) {
  if (value) {
    FComponentState.Include(csDesigning);
  } else {
    FComponentState.Exclude(csDesigning);
  }
  for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  auto add = [](std::vector<TComponent*>& list, TComponent* c) {
    // Kept once however often it is asked for, so one removal undoes any number of calls.
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  };
  add(FFreeNotifies, component);
  add(component->FFreeNotifies, this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(FFreeNotifies, component);
  drop(component->FFreeNotifies, this);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // From the end, re-checking the bound: a handler may remove components.
  for (std::size_t i = FComponents.size(); i-- > 0;) {
    // With five components, if the handler of index 4 leaves only two, indexes 3 and 2 are skipped
    // and the walk goes on at 1.
    if (i >= FComponents.size()) continue;
    TComponent* c = FComponents[i];
    if (c != AComponent) c->Notification(AComponent, Operation);
  }
}
