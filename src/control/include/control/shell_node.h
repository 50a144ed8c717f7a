// The node of the shell tree: a tree-view node that stands for one item of
// the shell namespace and owns that item's item ID lists.
#pragma once

#include <cassert>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "shellapi/interfaces.h"
#include "vcl/set.h"
#include "vcl/tree_view.h"
#include "winapi/com_ptr.h"

// A folder on disk by device and inode, which a rename keeps, and its birth
// time, which tells it from a later one given the freed inode.
struct TFolderIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;   // 0: unknown
  std::int64_t BirthNs = 0;  // 0: the file system keeps none
  bool Known() const { return Inode != 0; }
  bool operator==(const TFolderIdentity&) const = default;
};

// A folder identity kept apart from the node: only followed folders have
// one, and most nodes are files. Reads as the unknown identity when unset.
class TKeptIdentity {
 public:
  const TFolderIdentity& Get() const {
    static constexpr TFolderIdentity kUnknown{};
    return FValue ? *FValue : kUnknown;
  }
  void Set(const TFolderIdentity& value) {
    if (value == TFolderIdentity{}) {
      FValue.reset();
    } else if (FValue) {
      *FValue = value;
    } else {
      FValue = std::make_unique<TFolderIdentity>(value);
    }
  }

 private:
  std::unique_ptr<TFolderIdentity> FValue;
};

struct TNodeInfo {
  // Relative to the parent's folder; for the root, from the desktop. The
  // list from the desktop is TShellNode::AbsolutePidl.
  LPITEMIDLIST RelativePidl = nullptr;
  // The item's own folder; empty when the shell does not bind it (files).
  ComPtr<IShellFolder> ShellFolder;
  // SFGAO_ bits of the latest listing of the parent; 0 for the root.
  ULONG Attributes = 0;
  // The shell's change registration for the node's folder; 0 for none.
  ULONG WatchId = 0;
  // The node's sub-items have been listed.
  bool Enumerated = false;
  // Mark of a refresh: the shell still lists this child.
  bool Found = false;
  // A change came while a label editor was open on a child.
  bool WatchDeferred = false;
  // Registered only to give the node its button when its folder, empty
  // when listed, gets something to show.
  bool WatchForButton = false;
  // The folder the registration follows, found when it was made: a rename
  // of it is told apart from a deletion by this.
  TKeptIdentity WatchedFolder;
};

// The attributes as a set, for hosts. A member is present when all bits of
// its mask are.
enum TAttribute {
  Attr_CANCOPY,
  Attr_CANMOVE,
  Attr_CANLINK,
  Attr_CANRENAME,
  Attr_CANDELETE,
  Attr_HASPROPSHEET,
  Attr_DROPTARGET,
  Attr_CAPABILITYMASK,
  Attr_LINK,
  Attr_SHARE,
  Attr_READONLY,
  Attr_GHOSTED,
  Attr_DISPLAYATTRMASK,
  Attr_FILESYSANCESTOR,
  Attr_FOLDER,
  Attr_FILESYSTEM,
  Attr_HASSUBFOLDER,
  Attr_CONTENTSMASK,
  Attr_VALIDATE,
  Attr_REMOVABLE,
  Attr_COMPRESSED,
};
using TAttributes = TSet<TAttribute>;

class TAbsoluteList;

class TShellNode : public TTreeNode {
  // First, so that it takes the last padding byte of the base.
  bool FFilled = false;  // FillNodeInfo has run

 public:
  explicit TShellNode(TTreeNodes* owner);
  // Frees both lists; the folder reference goes with the node.
  ~TShellNode() override;

  TNodeInfo NodeInfo;

  // The item's list from the desktop, owned by the node; nil before
  // FillNodeInfo. It is made from the ancestors' lists when first asked
  // for and kept until the node goes or is filled again, so the many files
  // of a listing hold their relative list only.
  LPITEMIDLIST AbsolutePidl() const;

  // The item's file-system path; empty for items outside the file system.
  std::string GetNodePath() const;
  // Depth below the desktop (at most kMaxPidlLevel).
  int GetNodePidlLevel() const;
  // A new reference to the node's folder, or nil.
  ComPtr<IShellFolder> GetShellFolder() const;
  // Every bit of mask is set in Attributes (a mask of 0 always is).
  bool HasAttribute(ULONG mask) const { return (NodeInfo.Attributes & mask) == mask; }
  bool GetIsFile() const { return HasAttribute(SFGAO_FILESYSTEM) && !HasAttribute(SFGAO_FOLDER); }
  bool GetIsFolder() const;
  // Neither in the file system nor an ancestor of it: Trash, a printer.
  bool GetIsSysObject() const;
  // For files: the name and the extension (with its dot); else empty.
  std::string GetFileName() const;
  std::string GetExtension() const;
  TAttributes GetAttributes() const;

  // Asks the parent's folder to rename the item (the control's message
  // window owns any dialog of the shell's). On success the node takes the
  // new item ID list (its descendants' lists follow), shows the shell's
  // name of the renamed item, moves to its sorted place and raises
  // OnChange. False, with nothing changed, for the current text, a node
  // without a parent folder, or a refusal of the shell.
  bool SetDisplaynameName(const std::string& NewName);

 private:
  friend class TAbsoluteList;
  friend void FillNodeInfo(TShellNode*, IShellFolder*, LPITEMIDLIST, bool);

  // Appends the list from the desktop without its terminator; false, with
  // nothing appended, when the node has none.
  bool AppendAbsolute(TAbsoluteList& out) const;

  mutable LPITEMIDLIST FAbsolutePidl = nullptr;  // made by AbsolutePidl
};

// A node's list from the desktop for one question, without making the node
// keep one: the node's own when it has it, else built in this holder.
class TAbsoluteList {
 public:
  explicit TAbsoluteList(const TShellNode* node);
  TAbsoluteList(const TAbsoluteList&) = delete;
  TAbsoluteList& operator=(const TAbsoluteList&) = delete;
  LPCITEMIDLIST Get() const { return FList; }

 private:
  friend class TShellNode;
  void Append(const BYTE* bytes, std::size_t count);

  // Most lists fit in place: asked for every listed item, a list costs no
  // heap block then.
  static constexpr std::size_t kInPlace = 512;
  BYTE FInPlace[kInPlace];
  std::size_t FSize = 0;
  std::vector<BYTE> FHeap;  // all the bytes, once they outgrow FInPlace
  LPCITEMIDLIST FList = nullptr;
};

// The node as the TShellNode it is: a TNestora's CreateNode makes every node
// of its tree one. Checked in debug builds; nil stays nil.
inline TShellNode* AsShellNode(TTreeNode* node) {
  assert(node == nullptr || dynamic_cast<TShellNode*>(node) != nullptr);
  return static_cast<TShellNode*>(node);
}
inline const TShellNode* AsShellNode(const TTreeNode* node) {
  return AsShellNode(const_cast<TTreeNode*>(node));
}

// Fills the node's list and folder. relative (taken over by the node) is
// the item in parentFolder; the folder is bound from it, and the absolute
// list will be made anew from the parent node's. With recursive, every
// descendant is bound again through its new parent folder and its absolute
// list made anew.
void FillNodeInfo(TShellNode* node, IShellFolder* parentFolder, LPITEMIDLIST relative,
                  bool recursive);

// The parent's absolute list followed by the first item of relative; a
// parent without a bound folder (or none) contributes nothing.
LPITEMIDLIST ConcatPidl(const TShellNode* parent, LPCITEMIDLIST relative);
