/*
 * Registers TCustomImageList as a component class that adds no properties.
 */
#include "vcl/img_list.h"
#include "vcl/properties.h"

const TClassInfo& TCustomImageList::StaticClass() {
  static const TClassInfo info = TClassInfo::Make<TCustomImageList>(
      "TCustomImageList", &TComponent::StaticClass(), [](auto&) {});
  return info;
}
