// The About editor of TNestora's About row: the row reads "About" and its
// dialog button shows a small About dialog built in code.
#pragma once

#include <string>

#include "vcl/design_intf.h"

class TNestoraAbout : public TPropertyEditor {
 public:
  static const TPropertyEditorClass& StaticClass();

  // Builds the dialog, shows it modally and frees it, also when showing
  // raises. Changes no property.
  void Edit() override;
  // {paDialog, paMultiSelect}.
  TPropertyAttributes GetAttributes() override;
  // "About", whatever the flag holds.
  std::string GetValue() override;
};
