// What every folder of this namespace offers beyond IShellFolder.
#pragma once

#include <string>

#include "shellapi/interfaces.h"

namespace shellns {

// Answered by QueryInterface and BindToObject, so that a folder reached
// through IShellFolder can be used as one of this namespace's own.
inline constexpr IID IID_NamespaceFolder = {
    0x5E3A91C2, 0x7D44, 0x4B1F, {0x9A, 0x0E, 0x31, 0x6C, 0x52, 0xD8, 0x04, 0xB7}};

class NamespaceFolder : public ComObject<IShellFolder> {
 public:
  static constexpr const IID& iid = IID_NamespaceFolder;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv != nullptr && riid == IID_NamespaceFolder) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    return ComObject<IShellFolder>::QueryInterface(riid, ppv);
  }

  // The freedesktop icon name of one child item, closed or open.
  virtual std::string IconName(LPCITEMIDLIST child, bool open) = 0;
};

}  // namespace shellns
