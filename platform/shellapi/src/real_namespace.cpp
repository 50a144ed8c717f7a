#include "namespaces.h"

namespace shellns {
namespace {

class RealNamespaceProvider final : public INamespaceProvider {
 public:
  HRESULT GetDesktopFolder(IShellFolder**) override { return E_NOTIMPL; }
  HRESULT GetSpecialFolderLocation(HWND, int, LPITEMIDLIST*) override { return E_NOTIMPL; }
  BOOL GetPathFromIDList(LPCITEMIDLIST, LPSTR) override { return FALSE; }
  const char* GetIconName(LPCITEMIDLIST, bool) override { return nullptr; }
};

}  // namespace

INamespaceProvider& RealNamespace() {
  static RealNamespaceProvider real;
  return real;
}

}  // namespace shellns
