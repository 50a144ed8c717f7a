// The published properties: the control's own in declaration order (they
// declare no default, so a form stores each of them except About), then the
// tree-view and control properties it shows, with the defaults it declares.
// Below the list, the setters of the control's own, in the same order.
#include "control/nestora.h"
#include "shell/mask_list.h"
#include "shell/paths.h"
#include "vcl/graphics.h"

const TClassInfo& TNestora::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TNestora>("TNestora", &TCustomTreeView::StaticClass(), [](auto& b) {
        using N = TNestora;
        b.Property("About", &N::FAbout).Stored(false);
        b.Property("ShowVirtualFolders", &N::ShowVirtualFolders, &N::SetShowVirtualFolders);
        b.Property("ShowSharedOverlay", &N::ShowSharedOverlay, &N::SetShowSharedOverlay);
        b.Property("ShowLinkOverlay", &N::ShowLinkOverlay, &N::SetShowLinkOverlay);
        b.Property("RootUsePIDL", &N::RootUsePIDL, &N::SetRootUsePidl);
        b.Property("RootPIDL", &N::RootPIDL, &N::SetRootPidl);
        b.Property("RootDir", &N::RootDir, &N::SetRootDir);
        b.Property("Options", &N::Options, &N::SetOptions);
        b.Property("Path", &N::GetPath, &N::SetPath);
        b.Property("UpdAuto", &N::FUpdAuto);
        b.Property("UpdAutoRec", &N::FUpdAutoRec);
        b.Property("ShowIcons", &N::ShowIcons, &N::SetShowIcons);
        b.Property("FileMask", &N::GetFileMask, &N::SetFileMask);
        b.Property("FileMaskUse", &N::FileMaskUse, &N::SetFileMaskUse);
        b.Property("FileSortType", &N::FileSortType, &N::SetFileSortType);
        b.Property("FileSortOrder", &N::FileSortOrder, &N::SetFileSortOrder);
        b.Property("OnFileAdd", &N::OnFileAdd);
        b.Property("PopupMenuMode", &N::FPopupMenuMode);
        b.Property("PopupMenu", &N::PopupMenu, &N::SetPopupMenu);
        b.Property("ShowMessages", &N::ShowMessages, &N::SetShowMessages);
        b.Property("OnPopupMenu", &N::OnPopupMenu);

        b.Publish("ShowButtons").Default(true);
        b.Publish("BorderStyle").Default(bsSingle);
        b.Publish("DragCursor").Default(crDrag);
        b.Publish("ShowLines").Default(true);
        b.Publish("ShowRoot").Default(true);
        b.Publish("StateImages");
        b.Publish("ReadOnly").Default(false);
        b.Publish("RightClickSelect").Default(false);
        b.Publish("DragMode").Default(dmManual);
        b.Publish("HideSelection").Default(false);
        b.Publish("Indent");
        b.Publish("OnEditing");
        b.Publish("OnEdited");
        for (const char* event :
             {"OnExpanding", "OnExpanded", "OnCollapsing", "OnCompare", "OnCollapsed", "OnChanging",
              "OnChange", "OnDeletion", "OnGetImageIndex", "OnGetSelectedIndex"}) {
          b.Publish(event);
        }
        b.Publish("Align").Default(alNone);
        b.Publish("Enabled").Default(true);
        b.Publish("Font");
        b.Publish("Color").Default(clWindow);
        b.Publish("ParentColor").Default(false);
        b.Publish("ParentCtl3D").Default(true);
        b.Publish("Ctl3D");
        b.Publish("TabOrder").Default(-1);
        b.Publish("TabStop").Default(true);
        b.Publish("Visible").Default(true);
        for (const char* event :
             {"OnClick", "OnEnter", "OnExit", "OnDragDrop", "OnDragOver", "OnStartDrag",
              "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnDblClick", "OnKeyDown",
              "OnKeyPress", "OnKeyUp"}) {
          b.Publish(event);
        }
        b.Publish("ParentFont").Default(true);
        b.Publish("ParentShowHint").Default(true);
        b.Publish("ShowHint");
      });
  return info;
}

// What the listings show: a change refreshes the populated tree.
void TNestora::SetShowVirtualFolders(bool value) {
  if (value == FShowVirtualFolders) return;
  FShowVirtualFolders = value;
  if (!Reading()) UpdateTree();
}

void TNestora::SetShowSharedOverlay(bool value) {
  if (value == FShowSharedOverlay) return;
  FShowSharedOverlay = value;
  UpdateTree();
}

void TNestora::SetShowLinkOverlay(bool value) {
  if (value == FShowLinkOverlay) return;
  FShowLinkOverlay = value;
  UpdateTree();
}

// The root: a change builds the tree anew when the root it chooses is shown.
void TNestora::SetRootUsePidl(bool value) {
  if (value == FRootUsePIDL) return;
  FRootUsePIDL = value;
  UpdateTreeView(la_None);
}

void TNestora::SetRootPidl(TPidls value) {
  if (value == FRootPIDL) return;
  FRootPIDL = value;
  if (FRootUsePIDL) UpdateTreeView(la_RootPidl);
}

void TNestora::SetRootDir(const std::string& value) {
  const std::string normalized = NormalizePath(value);
  if (normalized.empty() || normalized == FRootDir) return;
  FRootDir = normalized;
  if (!FRootUsePIDL) UpdateTreeView(la_RootDir);
}

void TNestora::SetOptions(TVisOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  UpdateTree();
}

std::string TNestora::GetPath() const {
  const auto* node = AsShellNode(Selected());
  return node ? node->GetNodePath() : std::string();
}

void TNestora::SetPath(const std::string& value) {
  const std::string path = NormalizePath(value);
  if (path.empty() || path == GetPath()) return;
  // A Path stored with a form means nothing while the form is read.
  if (Reading()) return;
  SelectPath(path);
}

void TNestora::SetShowIcons(bool value) {
  if (value == FShowIcons) return;
  FShowIcons = value;
  if (!Reading()) ShowImageList();
}

// The masks matter only while files are listed.
std::string TNestora::GetFileMask() const { return JoinFileMask(FMaskList); }

void TNestora::SetFileMask(const std::string& value) {
  // Parsed and refreshed even when the text is unchanged.
  ParseFileMask(value, FMaskList);
  if (FOptions.Contains(TF_NONFOLDERS)) UpdateTree();
}

void TNestora::SetFileMaskUse(bool value) {
  if (value == FFileMaskUse) return;
  FFileMaskUse = value;
  if (FOptions.Contains(TF_NONFOLDERS)) UpdateTree();
}

// The order: a change sorts the tree again.
void TNestora::SetFileSortType(TFileSortType value) {
  if (value == FFileSortType) return;
  FFileSortType = value;
  SortNode(FRootNode, true);
}

void TNestora::SetFileSortOrder(TFileSortOrder value) {
  if (value == FFileSortOrder) return;
  FFileSortOrder = value;
  SortNode(Items()->GetFirstNode(), true);
}

void TNestora::SetShowMessages(bool value) {
  // The next shell call uses the new owner window.
  FShowMessages = value;
}
