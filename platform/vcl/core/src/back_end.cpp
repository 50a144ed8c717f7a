/*
 * Keeps the registered widget back ends by name, and the one in use. BackEnd picks one on first
 * need, makes it and installs it as the window services. Later calls return the same one until
 * SetBackEnd replaces it.
 */
#include <cstdlib>
#include <map>

#include "vcl/peer.h"

namespace {

struct Registration {
  int Priority;
  TBackEndFactory Factory;
};

struct BackEndState {
  std::map<std::string, Registration> Registered;
  std::unique_ptr<TBackEnd> Current;
};

BackEndState& State() {
  static BackEndState* state = new BackEndState();  // lives until the process ends
  return *state;
}

}  // namespace

void RegisterBackEnd(const std::string& name, int priority, TBackEndFactory factory) {
  State().Registered[name] = {priority, std::move(factory)};
}

TBackEnd* CurrentBackEnd() { return State().Current.get(); }

TBackEnd& BackEnd() {
  BackEndState& state = State();
  if (state.Current) return *state.Current;
  const Registration* chosen = nullptr;
  // An empty variable counts as unset; an unregistered name throws rather than falling back to
  // priority.
  if (const char* wanted = std::getenv("NESTORA_VCL_BACKEND"); wanted && *wanted) {
    auto it = state.Registered.find(wanted);
    if (it == state.Registered.end()) {
      throw Exception(std::string("The widget back end \"") + wanted + "\" is not linked");
    }
    chosen = &it->second;
  } else {
    for (const auto& [name, registration] : state.Registered) {
      // Only a strictly higher priority wins, so of two at 5 the first in name order stays.
      if (!chosen || registration.Priority > chosen->Priority) chosen = &registration;
    }
  }
  if (!chosen) throw Exception("No widget back end is linked");
  state.Current = chosen->Factory();
  SetWindowServices(state.Current.get());
  return *state.Current;
}

void SetBackEnd(std::unique_ptr<TBackEnd> backEnd) {
  BackEndState& state = State();
  // The services must never point at a back end that is going.
  SetWindowServices(backEnd.get());
  // After a null backEnd the next BackEnd call chooses afresh from the registrations.
  state.Current = std::move(backEnd);
}
