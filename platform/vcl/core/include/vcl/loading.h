// The loading sequence of components without a form description, as the
// form reader runs it: Begin sets csLoading and csReading, property values
// go through the published setters, and Finish clears csReading and calls
// Loaded on each component in the order they began. References to
// components that do not exist yet are resolved at Finish.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcl/classes.h"
#include "vcl/properties.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

class TLoadSequence {
 public:
  TLoadSequence() = default;
  // An unfinished sequence (an exception passed) clears the states
  // without calling Loaded.
  ~TLoadSequence();
  TLoadSequence(const TLoadSequence&) = delete;
  TLoadSequence& operator=(const TLoadSequence&) = delete;

  void Begin(TComponent& component);
  void SetText(TComponent& component, const std::string& property, const std::string& text);
  void SetValue(TComponent& component, const std::string& property, const TPropValue& value);
  void Finish();

 private:
  struct Fixup {
    TComponent* Component;
    const TPropInfo* Property;
    std::string Name;
  };
  std::vector<TComponent*> FComponents;
  std::vector<Fixup> FFixups;
  bool FFinished = false;
};

// Loads one component: Begin, the values as text in order, Finish.
void LoadComponent(TComponent& component,
                   const std::vector<std::pair<std::string, std::string>>& values);

NESTORA_VCL_API_END
