// What every folder of this namespace offers beyond IShellFolder.
#pragma once

#include <cstddef>
#include <string>

#include "items/item_lists.h"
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

  // The freedesktop icon name of one child item, closed or open; nullptr for
  // none. Static text or a kept name (icon_names.h), never freed.
  virtual const char* IconName(LPCITEMIDLIST child, bool open) = 0;

 protected:
  // GetAttributesOf's answer: of the attributes asked for, those every item
  // has; attributes_of(item, asked, &attrs) tells one item's.
  template <class AttributesOf>
  static HRESULT CommonAttributes(UINT cidl, LPCITEMIDLIST* apidl, SFGAOF* rgfInOut,
                                  AttributesOf attributes_of) {
    if (rgfInOut == nullptr) return E_POINTER;
    if (cidl == 0 || apidl == nullptr) return E_INVALIDARG;
    const SFGAOF asked = *rgfInOut;
    SFGAOF common = asked;
    for (UINT i = 0; i < cidl; ++i) {
      SFGAOF one = 0;
      if (HRESULT hr = attributes_of(apidl[i], asked, &one); FAILED(hr)) return hr;
      common &= one;
    }
    *rgfInOut = common & ~SFGAO_VALIDATE;
    return S_OK;
  }

  // ParseDisplayName's last step: the attributes asked for of the parsed
  // list, then the list and the count of characters eaten, handed over only
  // when all went well.
  HRESULT AnswerParse(OwnedList list, std::size_t eaten, ULONG* pchEaten, LPITEMIDLIST* ppidl,
                      ULONG* pdwAttributes) {
    if (pdwAttributes != nullptr && *pdwAttributes != 0) {
      LPCITEMIDLIST items[] = {list.get()};
      if (HRESULT hr = GetAttributesOf(1, items, pdwAttributes); FAILED(hr)) return hr;
    }
    if (pchEaten != nullptr) *pchEaten = static_cast<ULONG>(eaten);
    *ppidl = list.release();
    return S_OK;
  }
};

}  // namespace shellns
