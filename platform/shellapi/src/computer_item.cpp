// Computer on the desktop: the drives.
#include "computer_folder.h"
#include "item_kinds.h"
#include "special_items.h"

namespace shellns {
namespace {

class Computer final : public SpecialItem {
 public:
  BYTE Kind() const override { return kComputerItem; }
  std::string Name() const override { return "Computer"; }
  // The class ID Windows uses for My Computer, in the "::{...}" form that shell parsing names take
  // for virtual folders.
  std::string ParsingName() const override { return "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"; }
  SFGAOF Attributes() const override {
    return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
  }
  std::string IconName(bool) const override { return "computer"; }
  HRESULT Bind(ComPtr<NamespaceFolder>* folder) const override {
    *folder = CreateComputerFolder();
    return S_OK;
  }
};

}  // namespace

const SpecialItem& ComputerItem() {
  // Built on the first call and shared by all callers; the object has no state, so the reference
  // can be used freely.
  static const Computer item;
  return item;
}

}  // namespace shellns
