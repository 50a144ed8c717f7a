/*
 * Sets component properties from text or values and marks the components as loading meanwhile.
 * References to components that don't exist yet are kept aside until Finish, which resolves them
 * and then calls Loaded.
 */
#include "vcl/loading.h"

#include <algorithm>

// Reached without Finish having completed, for instance after an exception: the marks are taken
// off, but Loaded is not called.
TLoadSequence::~TLoadSequence() {
  if (FFinished) return;
  for (TComponent* c : FComponents) {
    c->FComponentState.Exclude(csReading);
    c->FComponentState.Exclude(csLoading);
  }
}

void TLoadSequence::Begin(TComponent& component) {
  component.FComponentState.Include(csLoading);
  component.FComponentState.Include(csReading);
  // Listed once even if begun twice, so Loaded runs once for it.
  if (std::find(FComponents.begin(), FComponents.end(), &component) == FComponents.end()) {
    FComponents.push_back(&component);
  }
}

void TLoadSequence::SetText(TComponent& component, const std::string& property,
                            const std::string& text) {
  const TPropInfo& prop = PublishedProperty(component, property);
  if (prop.Kind() == TTypeKind::Class && !Trim(text).empty() &&
      !ResolveComponentName(component, Trim(text))) {
    // Made later in the form: resolved when the sequence finishes.
    FFixups.push_back({&component, &prop, Trim(text)});
    return;
  }
  prop.Set(component, PropValueFromText(component, prop, text));
}

void TLoadSequence::SetValue(TComponent& component, const std::string& property,
                             const TPropValue& value) {
  PublishedProperty(component, property).Set(component, value);
}

void TLoadSequence::Finish() {
  if (FFinished) return;
  for (const Fixup& f : FFixups) {
    TComponent* target = ResolveComponentName(*f.Component, f.Name);
    if (!target) throw EPropertyError("No component named " + f.Name);
    f.Property->Set(*f.Component, target);
  }
  FFixups.clear();
  for (TComponent* c : FComponents) c->FComponentState.Exclude(csReading);
  // Set before the Loaded calls, so a second Finish can't repeat them. By now the references are
  // set and no listed component is still csReading.
  FFinished = true;
  for (TComponent* c : FComponents) c->Loaded();
}

void LoadComponent(TComponent& component,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  TLoadSequence sequence;
  sequence.Begin(component);
  for (const auto& [name, text] : values) sequence.SetText(component, name, text);
  sequence.Finish();
}
