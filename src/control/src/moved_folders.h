// Folders (and the selected item) that went from one listed folder and
// came into another, told apart from deletions by device and inode. The two folders' listings come
// in either order, within one burst of change messages: each side is held
// for kGrace, and a folder that left gets back, at its new place, what the
// user had open in it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/shell_node.h"

class TMovedFolders {
 public:
  using Clock = std::chrono::steady_clock;
  // Longer than the notifier's longest burst (300 ms) and the refreshes it
  // sets off.
  static constexpr auto kGrace = std::chrono::seconds(2);

  // A path below a folder: the first item of each node's relative list,
  // as bytes, one per level.
  using TItemPath = std::vector<std::string>;
  // What was open in a followed folder that went: its expanded nodes (the
  // folder itself an empty path, parents before children) and the selected
  // node, if it was inside.
  struct TState {
    TFolderIdentity Identity;
    std::vector<TItemPath> Expanded;
    std::optional<TItemPath> Selected;
  };

  // The first item of the node's relative list, as bytes.
  static std::string FirstItem(const TShellNode* node);
  // The state of the subtree of folder, which has that identity.
  static TState StateOf(TTreeNode* folder, const TTreeNode* selected, TFolderIdentity identity);

  void NoteLeft(TState state);
  // Children that a listing of parent added (by their first items).
  void NoteArrived(TTreeNodes& items, TTreeNode* parent, std::vector<std::string> added);
  // A folder that left and a node, still in the tree, that arrived with the
  // same identity; each is handed out once. False when there is none.
  bool TakeMatch(TState& state, TTreeNode*& node);
  void Clear();
  // The child of parent whose relative list begins with item; nil for none.
  static TTreeNode* ChildWithItem(TTreeNode* parent, const std::string& item);

 private:
  struct TLeft {
    TState State;
    Clock::time_point At;
  };
  struct TArrivedItem {
    std::string Item;
    TFolderIdentity Identity;  // read once, when a folder has left
    bool Read = false;
  };
  struct TArrived {
    std::unique_ptr<TNodeWatch> Parent;
    std::vector<TArrivedItem> Items;
    Clock::time_point At;
  };
  void DropExpired();
  // Reads the identities of a record's items not read yet.
  static void ReadIdentities(TArrived& arrived);

  std::vector<TLeft> FLeft;
  std::vector<TArrived> FArrived;
};
