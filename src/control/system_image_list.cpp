#include "control/nestora.h"
#include "shell/item_id_list.h"
#include "shellapi/shell.h"
#include "vcl/messages.h"

void TNestora::InitTree() {
  if (!FTreeInitialized) InitSystemImageList();
  FTreeInitialized = true;
}

void TNestora::InitSystemImageList() {
  LPITEMIDLIST desktop = nullptr;
  SHGetSpecialFolderLocation(GetMessageHandle(), CSIDL_DESKTOP, &desktop);
  SHFILEINFOA info{};
  FSysImageList = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(reinterpret_cast<LPCSTR>(desktop), 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON));
  FreePidl(desktop);
  if (FShowIcons) ShowImageList();
}

void TNestora::SetShowIcons(bool value) {
  if (value == FShowIcons) return;
  FShowIcons = value;
  if (!Reading()) ShowImageList();
}

void TNestora::ShowImageList() {
  // The nodes keep their image indexes; only the list comes or goes.
  // The handle first: creating the window may fetch the list.
  const HWND window = Handle();
  SendMessage(window, TVM_SETIMAGELIST, TVSIL_NORMAL,
              reinterpret_cast<LPARAM>(FShowIcons ? FSysImageList : nullptr));
}
