// The main form's handlers: each connects one option control to one
// property or method of Nestora1, or reacts to one event of the tree.
// They keep no state and catch nothing; what the control raises reaches
// the application, which shows it.
#include "main_form.h"

namespace {

// The character a key press event carries for the Enter key.
constexpr char KeyEnter = '\r';
constexpr ULONG CanRenameMask = SFGAO_CANRENAME;
// The item known to misbehave when expanded directly under the desktop.
constexpr const char* KnownBugLabel = "EasyFTP";
constexpr const char* KnownBugText =
    "TNestora does not work correct with EasyFTP\rDo you still want to try to expand ?";
constexpr const char* KnownBugCaption = "Known Bug";
// MB_DEFBUTTON2 makes Cancel the default, so confirming the box without choosing leaves the item
// collapsed.
constexpr UINT KnownBugFlags = MB_OKCANCEL | MB_ICONHAND | MB_DEFBUTTON2;
constexpr const char* DropOnPrefix = "Drop on : ";

}  // namespace

// Depends on both the selection and ReadOnly, so Nestora1Change and ReadOnlyClick each call it
// after their change.
void TForm1::EnableEditName() {
  TShellNode* node = AsShellNode(Nestora1->Selected());
  // With nothing selected the button keeps the state it had, so EditNameClick has to check the
  // selection itself.
  if (!node) return;
  EditName->SetEnabled(node->HasAttribute(CanRenameMask) && !Nestora1->ReadOnly());
}

void TForm1::SetOption(TCheckBox* box, TVisOption flag) {
  // Works on a copy of the whole set and writes it back, so the other flags survive: clearing the
  // TF_HIDDEN box turns {TF_FOLDERS, TF_HIDDEN} into {TF_FOLDERS}.
  TVisOptions options = Nestora1->Options();
  if (box->Checked()) {
    options.Include(flag);
  } else {
    options.Exclude(flag);
  }
  Nestora1->SetOptions(options);
}

// ---- Events of the tree ----

void TForm1::Nestora1Change(TObject*, TTreeNode*) {
  // Each selection change overwrites the Path box, including text typed there but not yet
  // confirmed with Enter.
  DirectoryLabel->SetCaption(Nestora1->GetPath());
  Path->SetText(DirectoryLabel->Caption());
  UpdSel->SetEnabled(Nestora1->Selected() != nullptr);
  EnableEditName();
}

void TForm1::Nestora1Expanding(TObject*, TTreeNode* Node, bool& AllowExpansion) {
  // An expansion already refused raises no question, and this handler never turns a refusal back
  // into a permission.
  if (!AllowExpansion) return;
  // The label first: the level is read only for a matching item.
  if (Node->Text() != KnownBugLabel || AsShellNode(Node)->GetNodePidlLevel() != 1) return;
  if (Application->MessageBox(KnownBugText, KnownBugCaption, KnownBugFlags) != IDOK) {
    AllowExpansion = false;
  }
}

// Leaves the permission as it came in. StaticClass registers the method by name, so it cannot be
// removed on its own.
void TForm1::Nestora1Collapsing(TObject*, TTreeNode*, bool&) {}

// Only reports the target: the accept flag stays as the caller set it. Where no node lies under
// the pointer, the label shows just the prefix.
void TForm1::Nestora1DragOver(TObject*, TObject*, int X, int Y, TDragState, bool&) {
  TShellNode* node = AsShellNode(Nestora1->GetNodeAt(X, Y));
  Label3->SetCaption(std::string(DropOnPrefix) + (node ? node->GetNodePath() : std::string()));
}

void TForm1::Nestora1KeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_F2 && Nestora1->Selected()) Nestora1->Selected()->EditText();
}

void TForm1::Nestora1PopupMenu(TShellNode*, bool&) {}

void TForm1::Popupentry11Click(TObject*) { ShowMessage("Popupentry 1"); }

void TForm1::Popupentry21Click(TObject*) { ShowMessage("Popupentry 2"); }

// ---- The right panel ----

void TForm1::QuitClick(TObject*) { Close(); }

void TForm1::UpdateClick(TObject*) { Nestora1->UpdateTree(); }

// ---- Page Standard ----

void TForm1::PathKeyPress(TObject*, char& Key) {
  if (Key != KeyEnter) return;
  // Comes before the key is cleared: if the control raises here, the key stays as it was and the
  // box is not rewritten by the lines below.
  Nestora1->SetPath(Path->Text());
  // A zero key counts as handled, so the edit box does not process Enter as well.
  Key = 0;
  // Shows the path the control really holds now, which may differ from the typed text.
  Path->SetText(Nestora1->GetPath());
}

void TForm1::CB_TF_FOLDERSClick(TObject*) { SetOption(CB_TF_FOLDERS, TF_FOLDERS); }

void TForm1::CB_TF_NONFOLDERSClick(TObject*) { SetOption(CB_TF_NONFOLDERS, TF_NONFOLDERS); }

void TForm1::CB_TF_HIDDENClick(TObject*) { SetOption(CB_TF_HIDDEN, TF_HIDDEN); }

void TForm1::ShowIconsClick(TObject*) { Nestora1->SetShowIcons(ShowIcons->Checked()); }

void TForm1::ShowVirtualFoldersClick(TObject*) {
  Nestora1->SetShowVirtualFolders(ShowVirtualFolders->Checked());
}

void TForm1::ShowSharedOverlayClick(TObject*) {
  Nestora1->SetShowSharedOverlay(ShowSharedOverlay->Checked());
}

void TForm1::ShowLinkOverlayClick(TObject*) {
  Nestora1->SetShowLinkOverlay(ShowLinkOverlay->Checked());
}

void TForm1::ShowMessagesClick(TObject*) { Nestora1->SetShowMessages(ShowMessages->Checked()); }

void TForm1::ReadOnlyClick(TObject*) {
  // Must precede EnableEditName, which asks Nestora1 and not the check box; the other way round it
  // would use the old setting.
  Nestora1->SetReadOnly(ReadOnly->Checked());
  EnableEditName();
}

void TForm1::EditNameClick(TObject*) {
  TTreeNode* node = Nestora1->Selected();
  if (!node) return;
  // The click put the focus on the button; the tree takes it back before the label's editor opens.
  Nestora1->SetFocus();
  node->EditText();
}

void TForm1::PopupMenuModeClick(TObject*) {
  Nestora1->SetPopupMenuMode(PopupMenuMode->Checked() ? pmm_System : pmm_PopupMenu);
}

void TForm1::UpdAutoClick(TObject*) { Nestora1->SetUpdAuto(UpdAuto->Checked()); }

void TForm1::UpdAutoRecClick(TObject*) { Nestora1->SetUpdAutoRec(UpdAutoRec->Checked()); }

// Relies on Nestora1Change, which disables this button while nothing is selected.
void TForm1::UpdSelClick(TObject*) { Nestora1->UpdateSubNodes(Nestora1->Selected(), true); }

// ---- Page RootOptions ----

void TForm1::SetRootDirClick(TObject*) {
  Nestora1->SetRootDir(RootDir->Text());
  // Replaces the typed text with the root the control reports after the change.
  RootDir->SetText(Nestora1->RootDir());
}

void TForm1::RootDirKeyPress(TObject* Sender, char& Key) {
  if (Key != KeyEnter) return;
  // Enter takes the same path as the button. The key is cleared only if this call returns without
  // raising.
  SetRootDirClick(Sender);
  Key = 0;
}

void TForm1::RootUsePidlClick(TObject*) { Nestora1->SetRootUsePidl(RootUsePidl->Checked()); }

void TForm1::PidlRootClick(TObject*) {
  const int index = PidlRoot->ItemIndex();
  // An index outside the enumeration, such as -1 for no item chosen, falls back to the desktop,
  // whereas the file sort groups ignore it.
  const bool known = index >= PIDL_DESKTOP && index <= PIDL_USERDEFINED;
  Nestora1->SetRootPidl(known ? static_cast<TPidls>(index) : PIDL_DESKTOP);
}

void TForm1::Button1Click(TObject*) {
  // Without a selection the user-defined root stays as it is; Button3Click is the one that resets
  // it to null.
  if (!Nestora1->Selected()) return;
  Nestora1->SetRootUserPidl(Nestora1->GetAbsolutePidl());
}

void TForm1::Button3Click(TObject*) { Nestora1->SetRootUserPidl(nullptr); }

// ---- Page FileOptions ----

void TForm1::ChangeFileMaskClick(TObject*) { Nestora1->SetFileMask(FileMask->Text()); }

// Sends only the switch. Text edited in FileMask reaches the control through ChangeFileMaskClick
// alone.
void TForm1::FileMaskUseClick(TObject*) { Nestora1->SetFileMaskUse(FileMaskUse->Checked()); }

// The groups always have an item chosen once shown; an index outside the
// enumeration (none chosen) is no value to set.
void TForm1::FileSorttypeClick(TObject*) {
  const int index = FileSorttype->ItemIndex();
  if (index < so_Name || index > so_Date) return;
  Nestora1->SetFileSortType(static_cast<TFileSortType>(index));
}

void TForm1::FileSortOrderClick(TObject*) {
  const int index = FileSortOrder->ItemIndex();
  // Keeps the cast below within the enumeration; with no item chosen the current order stays.
  if (index < so_Ascending || index > so_Descending) return;
  Nestora1->SetFileSortOrder(static_cast<TFileSortOrder>(index));
}
