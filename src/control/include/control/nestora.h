// TNestora: a tree view of the shell namespace. Its one top-level node is
// the root (the desktop, a special folder, a directory or a list the host
// gives); the nodes below are listed lazily as they expand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "control/control_types.h"
#include "control/shell_node.h"
#include "shellapi/interfaces.h"
#include "vcl/events.h"
#include "vcl/menus.h"
#include "vcl/string_list.h"
#include "vcl/sysutils.h"
#include "vcl/tree_view.h"
#include "winapi/com_ptr.h"

class TFolderListing;
class TMovedFolders;

// Raised when no window can own the shell's dialogs.
class EShellInitError : public Exception {
 public:
  using Exception::Exception;
};

// Asked before a file is added: the file's full path (its parsing name),
// its attribute bits; clearing Allow keeps it out of the tree.
using TOnFileAddEvent =
    TEvent<const std::string& /*Filename*/, LONG /*Attributes*/, bool& /*Allow*/>;
// Asked before a context menu is shown for Node; clearing Allow suppresses it.
using TOnPopupMenuEvent = TEvent<TShellNode* /*Node*/, bool& /*Allow*/>;

// What every comparison of one sort sees: the properties as they stood
// when the sort began.
struct TSortParams {
  TFileSortOrder FileSortOrder = so_Ascending;
  TFileSortType FileSortType = so_Name;
};

class TNestora : public TCustomTreeView {
  VCL_CLASS(TNestora)
 public:
  // Takes the shell allocator and the desktop folder; builds nothing.
  explicit TNestora(TComponent* AOwner);
  ~TNestora() override;

  // ---- The owner window of the shell's dialogs ----
  // Finds it: the form's window, else the control's, its parent's, the
  // main form's; raises EShellInitError when there is none.
  void RetrieveMessageHandle();
  // The owner window when ShowMessages is on, else none.
  HWND GetMessageHandle() const;

  // Fetches and installs the system image list once.
  void InitTree();
  // Clears FRootNode when the root goes.
  void Delete(TTreeNode* node) override;

  // ---- Published properties ----
  bool About() const { return FAbout; }
  bool ShowVirtualFolders() const { return FShowVirtualFolders; }
  void SetShowVirtualFolders(bool value);
  bool ShowSharedOverlay() const { return FShowSharedOverlay; }
  void SetShowSharedOverlay(bool value);
  bool ShowLinkOverlay() const { return FShowLinkOverlay; }
  void SetShowLinkOverlay(bool value);
  bool RootUsePIDL() const { return FRootUsePIDL; }
  void SetRootUsePidl(bool value);
  TPidls RootPIDL() const { return FRootPIDL; }
  void SetRootPidl(TPidls value);
  const std::string& RootDir() const { return FRootDir; }
  void SetRootDir(const std::string& value);
  TVisOptions Options() const { return FOptions; }
  void SetOptions(TVisOptions value);
  // The selected node's path; empty with no selection.
  std::string GetPath() const;
  void SetPath(const std::string& value);
  bool UpdAuto() const { return FUpdAuto; }
  void SetUpdAuto(bool value) { FUpdAuto = value; }
  bool UpdAutoRec() const { return FUpdAutoRec; }
  void SetUpdAutoRec(bool value) { FUpdAutoRec = value; }
  bool ShowIcons() const { return FShowIcons; }
  void SetShowIcons(bool value);
  // The masks joined by ";".
  std::string GetFileMask() const;
  void SetFileMask(const std::string& value);
  bool FileMaskUse() const { return FFileMaskUse; }
  void SetFileMaskUse(bool value);
  TFileSortType FileSortType() const { return FFileSortType; }
  void SetFileSortType(TFileSortType value);
  TFileSortOrder FileSortOrder() const { return FFileSortOrder; }
  void SetFileSortOrder(TFileSortOrder value);
  TPopupMenuMode PopupMenuMode() const { return FPopupMenuMode; }
  void SetPopupMenuMode(TPopupMenuMode value) { FPopupMenuMode = value; }
  // The control's own menu reference, apart from the base control's.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  bool ShowMessages() const { return FShowMessages; }
  void SetShowMessages(bool value);

  // ---- Following the disk (public, not stored) ----
  // Off by default. On, every expanded folder node is registered with the
  // shell's change notification, and a change refreshes that node's folder
  // on the window's thread (not while a label editor is open on one of its
  // children: then once it closes). Collapsed and removed nodes are let go.
  bool WatchChanges() const { return FWatchChanges; }
  void SetWatchChanges(bool value);
  // The message the shell posts for a registration.
  static constexpr UINT WatchMessage = 0x8000 + 0x4E;
  // Raised after a change refreshed Node's folder, with the SHCNE_ kinds.
  TEvent<TShellNode* /*Node*/, LONG /*Kinds*/> OnWatchedChange;
  // Notes the selected item's identity on disk, then OnChange.
  void Change(TTreeNode* node) override;

  TOnFileAddEvent OnFileAdd;
  TOnPopupMenuEvent OnPopupMenu;

  // The caption of the control's own item at the top of the shell's
  // context menu, also the text its command shows. The package's control
  // keeps the default; a program may build in another.
  const std::string& SampleItemCaption() const { return FSampleItemCaption; }
  void SetSampleItemCaption(const std::string& value) { FSampleItemCaption = value; }

  // ---- The context menu ----
  // The identifier of the control's own item at the top of the shell's menu.
  static constexpr UINT SampleCommand = 199;
  // Shows the shell's menu of Node's item at the screen point P, with the
  // control's own item on top, and runs the command chosen. Nothing for a
  // nil node, the root, or an item whose folder gives no menu.
  void PopupSystemContextMenu(TShellNode* Node, TPoint P);

 protected:
  // The context menu's extension points, in this order before
  // CreateRootPidl. The chosen identifier, the control's own and the
  // shell's alike; the default shows the sample item's message.
  virtual void InvokeSystemContextMenuCommand(int Command);
  // May add, remove or replace items (or the whole menu); the default puts
  // the sample item on top.
  virtual void ModifySystemContextMenu(TShellNode* Node, HMENU& Menu);
  // Whether a menu is shown for Node (nil over empty space); the default
  // asks OnPopupMenu for a node.
  virtual bool AllowPopupMenu(TShellNode* Node);

 public:
  // ---- The root ----
  // Builds the tree anew (after the image list is installed), unless the
  // control is being loaded.
  void UpdateTreeView(TLastAction action);
  // Clears the tree and builds the root.
  void CreateRoot();
  // Chooses the root's list and builds the root node (FRootNode).
  virtual void CreateRootPidl();
  // Adds, fills, names, expands and selects the root; takes over absolute.
  TShellNode* CreateRootNode(LPITEMIDLIST absolute);
  // Parses the normalized path in folder. False, with pidl untouched, for a
  // path that normalizes to nothing or does not fit the parse buffer; false
  // when the shell cannot parse it.
  bool GetPidlFromPath(IShellFolder* folder, const std::string& path, LPITEMIDLIST& pidl);
  // The host's own root (the caller keeps its list); nil gives the desktop.
  void SetRootUserPidl(LPCITEMIDLIST pidl);

  // ---- Listing ----
  // Refreshes the whole populated tree; visits nothing before the root exists.
  void UpdateTree();
  // Lists node's folder; with recurse also every descendant with child nodes.
  void UpdateSubNodes(TTreeNode* node, bool recurse);
  // Replaces the base's answer: starts from whether a root exists, asks
  // OnExpanding, and lists the folder when needed.
  bool CanExpand(TTreeNode* node) override;

  // ---- Renaming ----
  // The host's OnEditing first; then only a renamable item below the root.
  bool CanEdit(TTreeNode* node) override;
  // The name without its extension for a file, else the whole label.
  std::size_t EditSelection(TTreeNode* node) override;
  // Every committed edit of every control renames through InternalOnEdited;
  // the host's OnEdited is the field the base declares.
  void Edit(TTreeNode* node, const std::string& text) override;

  // ---- Sorting and selection ----
  // Orders node's children by the shell's comparison; with recurse, every
  // level below too.
  void SortNode(TTreeNode* node, bool recurse);
  // The selected node's lists (the node keeps them); nil with no selection.
  LPITEMIDLIST GetRelativePidl() const;
  LPITEMIDLIST GetAbsolutePidl() const;
  // A new reference to the selected node's folder; nil with no selection.
  ComPtr<IShellFolder> GetShellFolder() const;
  // folder itself for a nil or empty list, else the folder bound for pidl
  // (nil when that fails).
  ComPtr<IShellFolder> GetIShellFolder(IShellFolder* folder, LPCITEMIDLIST pidl) const;
  // Walks from the root down along the path's items, expanding each node it
  // reaches, and selects the deepest one found; a path that does not lie
  // below the root leaves the selection as it was.
  void SelectPath(const std::string& path);
  // A drag hands other programs the selected item's file, when it is one of
  // the file system (drag_data.cpp).
  TDragData DragData() override;

 protected:
  // Builds the tree once loading has ended.
  void Loaded() override;
  // Finds the owner window; a control made at run time builds its tree here.
  void CreateWnd() override;
  // Every node of the tree is a TShellNode.
  std::unique_ptr<TTreeNode> CreateNode() override;
  // Forgets the popup menu when it goes.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A context-menu request (WM_CONTEXTMENU), handled here entirely.
  void WMContextMenu(TMessage& message) override;
  // The shell's change messages; refreshes put off by an editor.
  void WndProc(TMessage& message) override;
  // Watching follows expansion.
  void Expand(TTreeNode* node) override;
  void Collapse(TTreeNode* node) override;

 private:
  // Registers an expanded folder node when watching; lets a node go.
  void WatchNode(TShellNode* node);
  void UnwatchNode(TShellNode* node, bool subtree);
  // Registers the children of a registered node that show no button, so
  // that their first entry gives them one.
  void WatchChildrenWithoutButton(TTreeNode* node);
  // A change in such a child: the button when it now holds something.
  void GiveButtonIfFilled(TShellNode* node, LONG kinds);
  void WatchedChange(ULONG id, LONG kinds);
  // After a listing of node: a child gone that the listing added under
  // another name (a followed folder, or the selected item, by device and
  // inode) keeps its node, with the new item's lists for it and its
  // subtree, so its expansion and selection stay.
  void KeepRenamedItems(TShellNode* node, TFolderListing& listing);
  // Before the gone children of node are deleted: what was open in the
  // followed folders among them, and the selection if it was the gone
  // child, is held for a listing elsewhere to find them moved there.
  void HoldLeavingFolders(TShellNode* node);
  // The items a listing of node added, held for a folder that left.
  void NoteArrivedItems(TShellNode* node, TFolderListing& listing);
  // A folder that left one listed folder and arrived in another gets back
  // its expanded nodes and the selection inside it (a selected item
  // moved alone, the selection).
  void ReturnMovedFolders();
  TMovedFolders& MovedFolders();
  // Moves old onto the listed item of fresh, which goes.
  void TakeOverRenamed(TShellNode* old, TShellNode* fresh, TFolderListing& listing);
  // Registers and lists again the nodes below node that show their listing
  // and are not registered.
  void WatchShownBelow(TTreeNode* node);
  // Reads the identity of the selected node's item (none when not watching).
  void NoteSelectedItem();
  // Registers again every expanded node of node's subtree.
  void RewatchSubtree(TShellNode* node);
  void RunDeferredRefreshes();
  // After a shell command on node (its parent given apart: the command may
  // have removed node): the folders it may have changed are listed again,
  // unless the disk's changes reach them.
  void RefreshAfterCommand(const TNodeWatch& node, const TNodeWatch& parent,
                           const std::string& verb);
  // The node's folder is refreshed by change notification.
  bool FollowsDisk(const TShellNode* node) const;

  void InitSystemImageList();
  // Installs the system image list, or none, as ShowIcons says.
  void ShowImageList();
  // The node's icon, open icon and overlay from the system image list, as
  // this tree shows overlays.
  void SetNodeImages(TShellNode* node) const;

  // The list the special folder root shows, the desktop when it has none.
  LPITEMIDLIST SpecialFolderPidl(int csidl);

  // Listing, one folder at a time.
  void EnumFolder(TShellNode* node);
  // The listing inside EnumFolder's bracket; folder and list are released
  // after the bracket closes.
  void ListFolder(TShellNode* node, ComPtr<IShellFolder>& folder, ComPtr<IEnumIDList>& list);
  // The list handed out its items after the first in the order the
  // children sort in.
  bool ListedInSortOrder(IEnumIDList* list) const;
  // Moves the strays to their sorted places among node's other children,
  // which stand in order.
  void PlaceAmongSorted(TTreeNode* node, std::span<TTreeNode* const> strays);
  // Filters one listed item and renews or adds its node; takes over pidl.
  void AddSubfolderToNode(TShellNode* node, LPITEMIDLIST pidl, TFolderListing& listing);
  // The folder lists at least one item under the current options.
  bool HoldsItems(IShellFolder* folder);
  // Raises OnFileAdd, outside design mode, with the file's full path.
  void CheckOnFileAdd(const std::string& fileName, LONG attributes, bool& allow);

  // A committed label edit: the host's OnEdited runs first and may change
  // S, then the item is renamed; S ends as the label the node shows.
  void InternalOnEdited(TObject* Sender, TTreeNode* Node, std::string& S);

  USHORT FEmptyPidl = 0;  // the terminator alone: the desktop
  bool FAbout = false;
  std::string FRootDir = "C:\\";
  TPidls FRootPIDL = PIDL_DESKTOP;
  TVisOptions FOptions{TF_FOLDERS};
  bool FRootUsePIDL = true;
  bool FExpandAllowed = false;
  bool FTreeInitialized = false;
  bool FUpdAuto = true;
  bool FUpdAutoRec = false;
  bool FShowIcons = true;
  // FEmptyPidl or the control's own copy of the host's list; never nil.
  LPITEMIDLIST FUserPidl = reinterpret_cast<LPITEMIDLIST>(&FEmptyPidl);
  bool FShowVirtualFolders = true;
  TStringList FMaskList;
  bool FFileMaskUse = false;
  TFileSortType FFileSortType = so_Name;
  TFileSortOrder FFileSortOrder = so_Ascending;
  bool FShowSharedOverlay = true;
  bool FShowLinkOverlay = true;
  TPopupMenuMode FPopupMenuMode = pmm_System;
  TPopupMenu* FPopupMenu = nullptr;
  HWND FMessageWnd = nullptr;
  bool FShowMessages = true;
  bool FWatchChanges = false;
  bool FWatchDeferred = false;
  // The selected node's item on disk, read when it was selected while
  // watching: a selected item renamed outside keeps the selection.
  struct TSelectedItem {
    const TTreeNode* Node = nullptr;
    TFolderIdentity Identity;
  } FSelectedItem;
  // Made when a followed folder first leaves or a folder arrives.
  std::unique_ptr<TMovedFolders> FMovedFolders;
  HIMAGELIST FSysImageList = nullptr;
  ComPtr<IShellFolder> FDesktopFolder;
  TShellNode* FRootNode = nullptr;
  // The node a context-menu request is for, until its menu was shown;
  // cleared when the node goes.
  TTreeNode* FMenuNode = nullptr;
  std::string FSampleItemCaption = "New Item";
};

// The SHCONTF_ flags that list what options shows.
DWORD GetEnumFlags(TVisOptions options);
