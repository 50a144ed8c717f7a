// Image lists as components (the tree view's state images).
#pragma once

#include "vcl/classes.h"
#include "winapi/types.h"

class TCustomImageList : public TComponent {
  VCL_CLASS(TCustomImageList)
 public:
  using TComponent::TComponent;
  HIMAGELIST Handle() const { return FHandle; }
  void SetHandle(HIMAGELIST handle) { FHandle = handle; }

 private:
  HIMAGELIST FHandle = nullptr;
};
