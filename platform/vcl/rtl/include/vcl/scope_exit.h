// Runs an action when the scope it guards ends, by return or by exception.
#pragma once

#include <utility>

#include "vcl/rtl_api.h"

NESTORA_RTL_API_BEGIN

// The action must not throw: it runs from a destructor, also while an
// exception unwinds the stack.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : FAction(std::move(action)) {}
  ~ScopeExit() { FAction(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F FAction;
};

NESTORA_RTL_API_END
