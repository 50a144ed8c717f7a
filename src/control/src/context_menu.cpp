// The context menu: a request from the mouse or the keyboard shows the
// shell's menu of the node's item, with the control's own item on top, or
// the host's popup menu.
#include <cstdint>

#include "control/nestora.h"
#include "vcl/forms.h"
#include "vcl/scope_exit.h"
#include "winapi/menu.h"

namespace {

// The shell's items get 1 to kLastShellCommand: TrackPopupMenu answers 0
// for "nothing chosen", and the sample item's identifier stays above them.
constexpr UINT kFirstShellCommand = 1;
constexpr UINT kLastShellCommand = TNestora::SampleCommand - 1;

}  // namespace

void TNestora::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

void TNestora::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomTreeView::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TNestora::WMContextMenu(TMessage& message) {
  const int x = static_cast<std::int16_t>(message.LParam & 0xFFFF);
  const int y = static_cast<std::int16_t>((message.LParam >> 16) & 0xFFFF);
  TShellNode* node = nullptr;
  TPoint p;
  if (x == -1 && y == -1) {
    node = AsShellNode(Selected());
    if (node == nullptr) return;
    const TRect r = node->DisplayRect(true);
    p = {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2};
  } else {
    p = ScreenToClient({x, y});
    node = AsShellNode(GetNodeAt(p.X, p.Y));
  }
  // The host's handler may rebuild the tree: the node is watched until the
  // menu has been shown (Delete clears the watch).
  FMenuNode = node;
  ScopeExit forget([this] { FMenuNode = nullptr; });
  if (!AllowPopupMenu(node)) return;
  if (node != nullptr && FMenuNode == nullptr) return;  // gone meanwhile
  p = ClientToScreen(p);
  if (FPopupMenuMode == pmm_PopupMenu) {
    if (FPopupMenu == nullptr) return;
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
  } else {
    PopupSystemContextMenu(node, p);
  }
}

bool TNestora::AllowPopupMenu(TShellNode* Node) {
  // Over empty space there is no node to ask about: the host's menu may
  // show, the shell has none.
  if (Node == nullptr) return true;
  bool allow = true;
  OnPopupMenu(Node, allow);
  return allow;
}

void TNestora::ModifySystemContextMenu(TShellNode*, HMENU& Menu) {
  InsertMenuA(Menu, 0, MF_BYPOSITION | MF_STRING, SampleCommand, FSampleItemCaption.c_str());
}

void TNestora::InvokeSystemContextMenuCommand(int Command) {
  if (Command == static_cast<int>(SampleCommand)) ShowMessage(FSampleItemCaption);
}

void TNestora::PopupSystemContextMenu(TShellNode* Node, TPoint P) {
  if (Node == nullptr || Node->Parent() == nullptr) return;
  ComPtr<IShellFolder> parentFolder = AsShellNode(Node->Parent())->NodeInfo.ShellFolder;
  if (!parentFolder) return;
  LPCITEMIDLIST items[] = {Node->NodeInfo.RelativePidl};
  ComPtr<IContextMenu> contextMenu;
  if (parentFolder->GetUIObjectOf(FMessageWnd, 1, items, IID_IContextMenu, nullptr,
                                  contextMenu.PutVoid()) != S_OK ||
      !contextMenu) {
    return;
  }
  HMENU menu = CreatePopupMenu();
  // ModifySystemContextMenu may hand back another menu: that one is
  // destroyed.
  ScopeExit destroy([&menu] { DestroyMenu(menu); });
  contextMenu->QueryContextMenu(menu, 0, kFirstShellCommand, kLastShellCommand, CMF_NORMAL);
  ModifySystemContextMenu(Node, menu);
  const int command =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, P.X, P.Y, 0, Handle(), nullptr);
  if (command == 0) return;
  InvokeSystemContextMenuCommand(command);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof info;
  info.fMask = CMIC_MASK_FLAG_NO_UI;
  info.hwnd = FMessageWnd;
  // The numeric verb is the command's offset from the first identifier.
  info.lpVerb = MAKEINTRESOURCEA(static_cast<UINT>(command) - kFirstShellCommand);
  info.lpParameters = nullptr;
  info.lpDirectory = nullptr;
  info.nShow = SW_SHOW;
  info.dwHotKey = 0;
  info.hIcon = nullptr;
  char verb[128] = "";
  if (contextMenu->GetCommandString(static_cast<UINT>(command) - kFirstShellCommand, GCS_VERBA,
                                    nullptr, verb, sizeof verb) != S_OK) {
    verb[0] = '\0';
  }
  TNodeWatch node(*Items(), Node);
  TNodeWatch parent(*Items(), Node->Parent());
  contextMenu->InvokeCommand(&info);
  // Also after a failure: a command may have done part of its work.
  if (verb[0] != '\0') RefreshAfterCommand(node, parent, verb);
}
