/*
 * Exercises the life of components: ownership, naming, notifications between components, and
 * loading property values in stages. TWatcher is the probe: it records the notifications it
 * receives and the component state at each step, and holds a reference that must be cleared when
 * its target is freed. The loading tests drive a TLoadSequence through Begin, the property setters
 * and Finish, in that order, then compare the recorded states. Components made with new are freed
 * by their owner unless a test frees them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/loading.h"
#include "vcl/menus.h"
#include "vcl/properties.h"

namespace {

// Records what it is told, and holds a reference to another component the
// way a control holds its PopupMenu.
class TWatcher : public TComponent {
  VCL_CLASS(TWatcher)
 public:
  using TComponent::TComponent;
  // Called while the object is still a whole TWatcher; once the base destructor runs, the
  // overrides below can no longer be reached.
  ~TWatcher() override { BeginDestroying(); }

  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* value) {
    // Unregisters from the old target before registering with the new one, so a component no
    // longer referred to stops reporting here. Setting the same target again ends up registered
    // once more.
    if (FTarget) FTarget->RemoveFreeNotification(this);
    FTarget = value;
    if (value) value->FreeNotification(this);
  }
  int Level() const { return FLevel; }
  void SetLevel(int value) {
    FLevel = value;
    // Keeps the state as it was inside the setter, which lets the loading tests prove that the
    // setter ran during reading.
    statesSeen.push_back(ComponentState());
  }

  std::vector<std::string> told;
  std::vector<TComponentState> statesSeen;
  int loaded = 0;
  TComponentState stateAtLoaded;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    told.push_back((op == opInsert ? "+" : "-") + c->Name());
    // Without this the reference would dangle once the target is freed. Other components' removals
    // are logged but leave it alone.
    if (op == opRemove && c == FTarget) FTarget = nullptr;
  }
  void Loaded() override {
    // Must come before the inherited call, which clears csLoading.
    stateAtLoaded = ComponentState();
    TComponent::Loaded();
    ++loaded;
  }

 private:
  TComponent* FTarget = nullptr;
  int FLevel = 0;
};

const TClassInfo& TWatcher::StaticClass() {
  // The local static is built on the first call and shared by later ones. The property names
  // registered here are what the loading tests set by text.
  static const TClassInfo info =
      TClassInfo::Make<TWatcher>("TWatcher", &TComponent::StaticClass(), [](auto& b) {
        b.Property("Target", &TWatcher::Target, &TWatcher::SetTarget);
        b.Property("Level", &TWatcher::Level, &TWatcher::SetLevel).Default(0);
      });
  return info;
}

TEST(Component, OwnerDestroysWhatItOwnsAndForgetsWhatGoesFirst) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TWatcher(owner);
  a->SetName("A");
  // The owner announces b before it has a name, so a logs a bare "+". a's own insertion is not
  // logged, because its override is not yet active while the base constructor runs.
  auto* b = new TComponent(owner);
  b->SetName("B");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("a"), a);  // names ignore case

  TComponent::Free(b);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->FindComponent("B"), nullptr);
  // A sibling hears of the removal through the owner.
  EXPECT_EQ(a->told, (std::vector<std::string>{"+", "-B"}));
  TComponent::Free(owner);  // a goes with it; ASan sees any double free
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Tree1");
  auto* b = new TComponent(&owner);
  // Uniqueness ignores case, so tree1 collides with Tree1.
  EXPECT_THROW(b->SetName("tree1"), EComponentError);
  EXPECT_THROW(b->SetName("1Tree"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("_Tree2");
  EXPECT_EQ(b->Name(), "_Tree2");
  a->SetName("");  // unnamed is fine, also twice
  b->SetName("");
}

TEST(Component, FreeNotificationClearsAReferenceAcrossOwners) {
  TComponent formA(nullptr);
  TComponent formB(nullptr);
  auto* watcher = new TWatcher(&formA);
  auto* menu = new TPopupMenu(&formB);
  menu->SetName("Menu");
  watcher->SetTarget(menu);

  TComponent::Free(menu);
  EXPECT_EQ(watcher->Target(), nullptr);
  // No "+" appears because the two have different owners; the removal arrives solely through the
  // free notification.
  EXPECT_EQ(watcher->told, (std::vector<std::string>{"-Menu"}));
}

TEST(Component, FreeNotificationIsMutual) {
  auto* watcher = new TWatcher(nullptr);
  auto* menu = new TPopupMenu(nullptr);
  watcher->SetTarget(menu);
  // The holder goes first: the held one must not tell a dead component later.
  TComponent::Free(watcher);
  TComponent::Free(menu);
}

TEST(Component, DesigningReachesOwnedComponents) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  // Both directions matter: the child must follow when the flag is set and again when it is
  // cleared.
  owner.SetDesigning(true);
  EXPECT_TRUE(child->Designing());
  owner.SetDesigning(false);
  EXPECT_FALSE(child->ComponentState().Contains(csDesigning));
}

TEST(Loading, SettersRunWhileReadingAndLoadedComesLast) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* first = new TWatcher(&form);
  auto* second = new TWatcher(&form);
  {
    TLoadSequence load;
    load.Begin(*first);
    load.SetText(*first, "Name", "First");
    // A reference to a component not made yet is resolved at the end.
    load.SetText(*first, "Target", "Second");
    load.SetText(*first, "Level", "3");
    load.Begin(*second);
    load.SetText(*second, "Name", "Second");
    load.SetValue(*second, "Level", std::int64_t{2});
    // Second already has its name by now, yet the reference stays unset: resolving waits for
    // Finish.
    EXPECT_EQ(first->Target(), nullptr);
    EXPECT_EQ(first->loaded, 0);
    load.Finish();
  }
  EXPECT_EQ(first->Target(), second);
  EXPECT_EQ(first->Level(), 3);
  // One entry means that the setter ran once, while reading, and was not repeated by Finish.
  ASSERT_EQ(first->statesSeen.size(), 1u);
  EXPECT_TRUE(first->statesSeen[0].Contains(csLoading));
  EXPECT_TRUE(first->statesSeen[0].Contains(csReading));
  // Loaded runs with csLoading still set and csReading gone; the base
  // clears csLoading.
  EXPECT_EQ(first->loaded, 1);
  EXPECT_TRUE(first->stateAtLoaded.Contains(csLoading));
  EXPECT_FALSE(first->stateAtLoaded.Contains(csReading));
  EXPECT_FALSE(first->Loading());
  EXPECT_EQ(second->loaded, 1);
  EXPECT_EQ(second->Level(), 2);
}

TEST(Loading, AnUnresolvedReferenceFailsTheLoad) {
  TComponent form(nullptr);
  auto* w = new TWatcher(&form);
  TLoadSequence load;
  load.Begin(*w);
  load.SetText(*w, "Target", "Nobody");
  // The missing name is an error at Finish rather than at SetText, since a later component could
  // still have supplied it.
  EXPECT_THROW(load.Finish(), EPropertyError);
}

TEST(Loading, AnAbandonedSequenceLeavesNoLoadingState) {
  TWatcher w(nullptr);
  {
    // The sequence goes out of scope without Finish. Its destructor must take the flags back, but
    // without calling Loaded, as the component was not completely read.
    TLoadSequence load;
    load.Begin(w);
    EXPECT_TRUE(w.Reading());
  }
  EXPECT_FALSE(w.Loading());
  EXPECT_FALSE(w.Reading());
  EXPECT_EQ(w.loaded, 0);
}

}  // namespace
