// Image lists as components (the tree view's state images).
#pragma once

#include "vcl/classes.h"
#include "vcl/vcl_api.h"
#include "winapi/types.h"

NESTORA_VCL_API_BEGIN

class TCustomImageList : public TComponent {
  VCL_CLASS(TCustomImageList)
 public:
  using TComponent::TComponent;
  HIMAGELIST Handle() const { return FHandle; }
  void SetHandle(HIMAGELIST handle) { FHandle = handle; }

 private:
  HIMAGELIST FHandle = nullptr;
};

NESTORA_VCL_API_END
