/*
 * Pairs folders that went from one listing with items that came in another. StateOf has to run
 * while the old subtree still exists; NoteLeft and NoteArrived then queue the two sides, and
 * TakeMatch hands out one pair per call until it returns false. Identities of arrived items are
 * read from disk only once a departed folder is waiting for a match.
 */
#include "moved_folders.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "folder_identity.h"
#include "shell/item_id_list.h"

namespace {

// The first item of the node's relative list, in place.
std::string_view ItemView(const TShellNode* node) {
  // The view points into the node's own list and must not outlive it; FirstItem copies the bytes
  // for records that are kept.
  const auto* bytes = reinterpret_cast<const char*>(node->NodeInfo.RelativePidl);
  if (bytes == nullptr) return {};
  return {bytes, ItemSizeAt(bytes)};
}

}  // namespace

std::string TMovedFolders::FirstItem(const TShellNode* node) {
  return std::string(ItemView(node));
}

TMovedFolders::TState TMovedFolders::StateOf(TTreeNode* folder, const TTreeNode* selected,
                                             TFolderIdentity identity) {
  TState state;
  state.Identity = identity;
  // The path from folder down to node.
  auto pathTo = [folder](const TTreeNode* node) {
    TItemPath path;
    // Collected upwards and then reversed: for C inside B inside folder, C, B becomes B, C.
    for (const TTreeNode* n = node; n != folder; n = n->Parent()) {
      path.push_back(FirstItem(AsShellNode(n)));
    }
    std::reverse(path.begin(), path.end());
    return path;
  };
  // GetNext visits a node's descendants before moving on, so the first node outside folder ends
  // the walk.
  for (TTreeNode* n = folder; n && (n == folder || n->HasAsParent(folder)); n = n->GetNext()) {
    if (n->Expanded()) state.Expanded.push_back(pathTo(n));
  }
  if (selected && (selected == folder || selected->HasAsParent(folder))) {
    state.Selected = pathTo(selected);
  }
  return state;
}

void TMovedFolders::NoteLeft(TState state) {
  DropExpired();
  FLeft.push_back({std::move(state), Clock::now()});
}

void TMovedFolders::NoteArrived(TTreeNodes& items, TTreeNode* parent,
                                std::vector<std::string> added) {
  DropExpired();
  TArrived arrived{std::make_unique<TNodeWatch>(items, parent), {}, Clock::now()};
  for (std::string& item : added) arrived.Items.push_back({std::move(item), {}});
  FArrived.push_back(std::move(arrived));
}

bool TMovedFolders::TakeMatch(TState& state, TTreeNode*& node) {
  DropExpired();
  for (auto left = FLeft.begin(); left != FLeft.end(); ++left) {
    for (TArrived& arrived : FArrived) {
      if (!*arrived.Parent) continue;
      ReadIdentities(arrived);
      for (auto item = arrived.Items.begin(); item != arrived.Items.end(); ++item) {
        if (!(item->Identity == left->State.Identity)) continue;
        // Looked up again in the live tree, because the child may have gone since its identity was
        // read. If so, both records stay and the search goes on.
        TTreeNode* child = ChildWithItem(arrived.Parent->Get(), item->Item);
        if (child == nullptr) continue;
        state = std::move(left->State);
        node = child;
        // Erasing invalidates the iterators of both loops, so the function returns right after it.
        arrived.Items.erase(item);
        FLeft.erase(left);
        return true;
      }
    }
  }
  return false;
}

void TMovedFolders::Clear() {
  FLeft.clear();
  FArrived.clear();
}

void TMovedFolders::DropExpired() {
  const Clock::time_point oldest = Clock::now() - kGrace;
  std::erase_if(FLeft, [&](const TLeft& l) { return l.At < oldest; });
  std::erase_if(FArrived, [&](const TArrived& a) {
    return a.At < oldest || !*a.Parent || a.Items.empty();
  });
}

void TMovedFolders::ReadIdentities(TArrived& arrived) {
  // The keys are views into the Item strings, so arrived.Items must not change during the walk. Of
  // two equal items only the first is entered; the other stays unread until a later call.
  std::unordered_map<std::string_view, TArrivedItem*> unread;
  for (TArrivedItem& item : arrived.Items) {
    if (!item.Read) unread.emplace(item.Item, &item);
  }
  if (unread.empty()) return;
  // One walk over the parent's children for all of them.
  TTreeNode* parent = arrived.Parent->Get();
  for (TTreeNode* child = parent->GetFirstChild(); child; child = child->getNextSibling()) {
    const auto found = unread.find(ItemView(AsShellNode(child)));
    if (found == unread.end()) continue;
    found->second->Identity = IdentityOnDisk(AsShellNode(child));
    found->second->Read = true;
    unread.erase(found);
  }
  for (auto& [bytes, item] : unread) item->Read = true;  // gone since: unknown identity
}

TTreeNode* TMovedFolders::ChildWithItem(TTreeNode* parent, const std::string& item) {
  for (TTreeNode* child = parent->GetFirstChild(); child; child = child->getNextSibling()) {
    if (ItemView(AsShellNode(child)) == item) return child;
  }
  return nullptr;
}
