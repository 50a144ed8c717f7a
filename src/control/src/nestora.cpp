// The control's life: creation, loading, its window and the owner window of
// the shell's dialogs, its nodes, and the system image list they draw from.
#include "control/nestora.h"

#include <new>

#include "moved_folders.h"
#include "shell/item_id_list.h"
#include "shell/shell_allocator.h"
#include "shellapi/shell.h"
#include "vcl/forms.h"
#include "vcl/messages.h"

namespace {

// The overlay images of the system image list.
constexpr int kSharedOverlay = 0;
constexpr int kLinkOverlay = 1;
constexpr int kNoOverlay = -1;

// The icon index for the item; -1 (no image) when the shell gives none.
int IconIndex(LPCITEMIDLIST absolute, UINT flags) {
  // Only the icon is asked for and read: the rest of the record (352
  // bytes) is left unset.
  SHFILEINFOA info;
  info.iIcon = -1;
  SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof info, flags);
  return info.iIcon;
}

}  // namespace

TNestora::TNestora(TComponent* AOwner) : TCustomTreeView(AOwner) {
  SetBounds(Left(), Top(), 170, 270);
  SetHideSelection(false);
  FMaskList.Add("*.*");
  AcquireShellAllocator();
  if (SHGetDesktopFolder(FDesktopFolder.Put()) != S_OK || !FDesktopFolder) {
    // The destructor will not run: give back what this creation took.
    ReleaseShellAllocator();
    throw std::bad_alloc();
  }
}

TNestora::~TNestora() {
  // The base destructor deletes the nodes, each freeing its own lists.
  if (FUserPidl != reinterpret_cast<LPITEMIDLIST>(&FEmptyPidl)) FreePidl(FUserPidl);
  ReleaseShellAllocator();
}

void TNestora::Loaded() {
  TCustomTreeView::Loaded();
  // A root property read during loading may have installed the list before
  // ShowIcons was read: apply ShowIcons now.
  if (FTreeInitialized) ShowImageList();
  UpdateTreeView(la_None);
}

void TNestora::CreateWnd() {
  TCustomTreeView::CreateWnd();
  RetrieveMessageHandle();
  if (!FTreeInitialized && !Loading()) UpdateTreeView(la_None);
}

void TNestora::RetrieveMessageHandle() {
  for (TControl* c = this; c != nullptr; c = c->Parent()) {
    if (auto* form = dynamic_cast<TCustomForm*>(c)) {
      FMessageWnd = form->Handle();
      return;
    }
  }
  if (HandleAllocated()) {
    FMessageWnd = Handle();
  } else if (Parent() != nullptr && Parent()->HandleAllocated()) {
    FMessageWnd = Parent()->Handle();
  } else if (Application->MainForm() != nullptr && Application->MainForm()->HandleAllocated()) {
    FMessageWnd = Application->MainForm()->Handle();
  } else {
    throw EShellInitError("Impossible to get a valid Windowhandle");
  }
}

HWND TNestora::GetMessageHandle() const { return FShowMessages ? FMessageWnd : nullptr; }

std::unique_ptr<TTreeNode> TNestora::CreateNode() { return std::make_unique<TShellNode>(Items()); }

void TNestora::Delete(TTreeNode* node) {
  TCustomTreeView::Delete(node);
  if (node == FRootNode) FRootNode = nullptr;
  if (node == FMenuNode) FMenuNode = nullptr;
}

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

void TNestora::ShowImageList() {
  // The nodes keep their image indexes; only the list comes or goes.
  // The handle first: creating the window may fetch the list.
  const HWND window = Handle();
  SendMessage(window, TVM_SETIMAGELIST, TVSIL_NORMAL,
              reinterpret_cast<LPARAM>(FShowIcons ? FSysImageList : nullptr));
}

void TNestora::SetNodeImages(TShellNode* node) const {
  // Asked of every listed item: the node keeps no list for it.
  const TAbsoluteList list(node);
  const LPCITEMIDLIST absolute = list.Get();
  int icon = IconIndex(absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL);
  node->SetImageIndex(icon);
  if (node->HasAttribute(SFGAO_FOLDER)) {
    icon = IconIndex(absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_OPENICON);
  }
  node->SetSelectedIndex(icon);

  int overlay = kNoOverlay;
  if (FShowSharedOverlay && node->HasAttribute(SFGAO_SHARE)) {
    overlay = kSharedOverlay;
  } else if (FShowLinkOverlay && node->HasAttribute(SFGAO_LINK)) {
    overlay = kLinkOverlay;
  }
  node->SetOverlayIndex(overlay);
}
