// Publishing the properties of a control that takes the focus.
#pragma once

#include <string_view>

#include "vcl/properties.h"

// TabStop is on unless stored otherwise.
template <class B, class L>
void PublishFocusable(B& b, const L& names) {
  for (const char* name : names) {
    TPropInfo& prop = b.Publish(name);
    if (std::string_view(name) == "TabStop") prop.Default(true);
  }
}
