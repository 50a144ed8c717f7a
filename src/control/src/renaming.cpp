// Renaming items through label edits: the control allows an edit only for
// a renamable item below the root, and a committed edit asks the parent's
// folder to rename the item.
#include "control/nestora.h"
#include "shell/item_id_list.h"
#include "shell/shell_names.h"

namespace {

// The shell takes the new name in a buffer of MAX_PATH UTF-16 units, the
// terminating zero included.
constexpr std::size_t kNameBufferUnits = MAX_PATH;

// The name as the shell gets it. A name the buffer cannot carry (too long,
// or with a NUL, which would end it early) becomes the empty text, which
// the shell refuses.
std::u16string NameForShell(const std::string& name) {
  std::u16string wide = Utf8ToUtf16(name);
  if (wide.size() >= kNameBufferUnits || wide.find(u'\0') != std::u16string::npos) wide.clear();
  return wide;
}

}  // namespace

bool TNestora::CanEdit(TTreeNode* node) {
  TNodeWatch target(*Items(), node);
  if (!TCustomTreeView::CanEdit(node) || !target) return false;
  return AsShellNode(node)->HasAttribute(SFGAO_CANRENAME) && node->Parent() != nullptr;
}

std::size_t TNestora::EditSelection(TTreeNode* node) {
  const std::string& text = node->Text();
  // A leading dot starts a hidden name, not an extension.
  const std::size_t dot = text.rfind('.');
  if (!AsShellNode(node)->GetIsFile() || dot == std::string::npos || dot == 0) return text.size();
  return dot;
}

void TNestora::Edit(TTreeNode* node, const std::string& text) {
  std::string s = text;
  TNodeWatch target(*Items(), node);
  InternalOnEdited(this, node, s);
  if (target) node->SetText(s);
}

void TNestora::InternalOnEdited(TObject* Sender, TTreeNode* Node, std::string& S) {
  const std::string oldText = Node->Text();
  TNodeWatch target(*Items(), Node);
  OnEdited(Sender, Node, S);
  if (!target) return;
  TShellNode* node = AsShellNode(Node);
  // After a rename the label is the name the shell gives the item, which
  // may differ from the text typed.
  S = node->SetDisplaynameName(S) ? node->Text() : oldText;
}

bool TShellNode::SetDisplaynameName(const std::string& NewName) {
  if (NewName == Text()) return false;
  TShellNode* parent = AsShellNode(Parent());
  auto* view = dynamic_cast<TNestora*>(TreeView());
  if (!parent || !view) return false;
  // Held here: the shell's dialogs run a message loop, in which host code
  // may refill the parent.
  const ComPtr<IShellFolder> folder = parent->NodeInfo.ShellFolder;
  if (!folder) return false;

  std::u16string name = NameForShell(NewName);
  LPITEMIDLIST renamed = nullptr;
  TNodeWatch self(*Owner(), this);
  const HRESULT hr = folder->SetNameOf(view->GetMessageHandle(), NodeInfo.RelativePidl,
                                       name.c_str(), SHGDN_NORMAL, &renamed);
  if (hr != S_OK || !self || Parent() != parent) {
    // A list handed back with a failure, or for a node that went meanwhile,
    // is still ours to free; the next listing shows what the disk holds.
    FreePidl(renamed);
    return false;
  }
  std::string shown = NewName;
  if (renamed) {
    FillNodeInfo(this, folder.Get(), renamed, true);
    shown = GetShellItemName(folder.Get(), NodeInfo.RelativePidl, SHGDN_NORMAL);
    if (shown.empty()) shown = NewName;
  }
  SetText(shown);
  view->SortNode(parent, false);
  view->Change(this);
  return true;
}
