/*
 * Sets up and tears down the tree control. The constructor stores the defaults and takes the shell
 * allocator and the desktop folder; UpdateTreeView waits for Loaded, or for CreateWnd when nothing
 * is being loaded. Loaded also puts the control's own edit handler in front of the host's, which
 * GetOnEdited keeps handing back.
 */
#include "control/nestora.h"

#include <new>

#include "shell/item_id_list.h"
#include "shell/shell_allocator.h"
#include "shellapi/shell.h"

TNestora::TNestora(TComponent* AOwner) : TCustomTreeView(AOwner) {
  SetBounds(Left(), Top(), 170, 270);
  FRootDir = "C:\\";
  FRootPIDL = PIDL_DESKTOP;
  FRootUsePIDL = true;
  FOptions = {TF_FOLDERS};
  SetHideSelection(false);
  FExpandAllowed = false;
  FTreeInitialized = false;
  FUpdAuto = true;
  FShowIcons = true;
  FShowVirtualFolders = true;
  FShowMessages = true;
  FEmptyPidl = 0;
  // Points into the control itself, not at an allocated list, so the destructor compares addresses
  // before it frees.
  FUserPidl = reinterpret_cast<LPITEMIDLIST>(&FEmptyPidl);
  FRootNode = nullptr;
  FShowLinkOverlay = true;
  FShowSharedOverlay = true;
  FMaskList.Add("*.*");
  FFileMaskUse = false;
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
  // A root property read before ShowIcons installed the list already.
  if (FTreeInitialized) ShowImageList();
  UpdateTreeView(la_None);
  // Saved before the next line replaces it; in the other order InternalOnEdited would call itself.
  FSavedOnEdited = OnEdited;
  OnEdited = InternalOnEditedEvent();
}

TTVEditedEvent TNestora::InternalOnEditedEvent() const {
  // Events compare by object and method: every binding made here is equal.
  return TTVEditedEvent(const_cast<TNestora*>(this), &TNestora::InternalOnEdited);
}

TTVEditedEvent TNestora::GetOnEdited() const {
  return OnEdited == InternalOnEditedEvent() ? FSavedOnEdited : OnEdited;
}

void TNestora::CreateWnd() {
  TCustomTreeView::CreateWnd();
  RetrieveMessageHandle();
  // While loading, properties may still be unread, so Loaded does this instead.
  if (!FTreeInitialized && !Loading()) UpdateTreeView(la_None);
}

std::unique_ptr<TTreeNode> TNestora::CreateNode() { return std::make_unique<TShellNode>(Items()); }

void TNestora::Delete(TTreeNode* node) {
  TCustomTreeView::Delete(node);
  // SetFileSortType sorts from FRootNode, and a nil there makes SortNode return at once.
  if (node == FRootNode) FRootNode = nullptr;
}

void TNestora::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomTreeView::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TNestora::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  // Makes the menu's destruction reach Notification, even when another component owns the menu.
  if (value) value->FreeNotification(this);
}
