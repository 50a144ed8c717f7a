/*
 * Builds the main form from its stored layout and keeps its option controls in step with the tree
 * when the form is shown. StaticClass publishes the handlers under their names, and the
 * constructor registers the classes and then reads the layout, which creates the components.
 * Loaded points the typed fields at those components, and everything after the reading step relies
 * on them. FormShow then copies state one way, from Nestora1 into the option controls; the click
 * handlers carry changes the other way.
 */
#include "main_form.h"

#include "layout_fit.h"
#include "vcl/resources.h"

// Null until main passes it to Application->CreateForm. main also frees the form, after the event
// loop has ended.
TForm1* Form1 = nullptr;

namespace {

// The component of the form with this name, which the layout must hold.
template <class T>
void Bind(TComponent& form, T*& field, const char* name) {
  // The cast gives null both for a missing name and for a component of another type, so a TEdit
  // called "Label3" is also reported as "The form has no Label3".
  field = dynamic_cast<T*>(form.FindComponent(name));
  if (!field) throw EComponentError(std::string("The form has no ") + name);
}

}  // namespace

// The table is built once, on the first call. Each string must equal the handler name the layout
// uses, so renaming a handler means changing its declaration, its entry here and the layout
// together.
const TClassInfo& TForm1::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TForm1>("TForm1", &TForm::StaticClass(), [](auto& b) {
        b.Method("FormShow", &TForm1::FormShow);
        b.Method("Nestora1Change", &TForm1::Nestora1Change);
        b.Method("Nestora1Expanding", &TForm1::Nestora1Expanding);
        b.Method("Nestora1Collapsing", &TForm1::Nestora1Collapsing);
        b.Method("Nestora1DragOver", &TForm1::Nestora1DragOver);
        b.Method("Nestora1KeyDown", &TForm1::Nestora1KeyDown);
        b.Method("Nestora1PopupMenu", &TForm1::Nestora1PopupMenu);
        b.Method("Popupentry11Click", &TForm1::Popupentry11Click);
        b.Method("Popupentry21Click", &TForm1::Popupentry21Click);
        b.Method("QuitClick", &TForm1::QuitClick);
        b.Method("UpdateClick", &TForm1::UpdateClick);
        b.Method("PathKeyPress", &TForm1::PathKeyPress);
        b.Method("CB_TF_FOLDERSClick", &TForm1::CB_TF_FOLDERSClick);
        b.Method("CB_TF_NONFOLDERSClick", &TForm1::CB_TF_NONFOLDERSClick);
        b.Method("CB_TF_HIDDENClick", &TForm1::CB_TF_HIDDENClick);
        b.Method("ShowIconsClick", &TForm1::ShowIconsClick);
        b.Method("ShowVirtualFoldersClick", &TForm1::ShowVirtualFoldersClick);
        b.Method("ShowSharedOverlayClick", &TForm1::ShowSharedOverlayClick);
        b.Method("ShowLinkOverlayClick", &TForm1::ShowLinkOverlayClick);
        b.Method("ShowMessagesClick", &TForm1::ShowMessagesClick);
        b.Method("ReadOnlyClick", &TForm1::ReadOnlyClick);
        b.Method("EditNameClick", &TForm1::EditNameClick);
        b.Method("PopupMenuModeClick", &TForm1::PopupMenuModeClick);
        b.Method("UpdAutoClick", &TForm1::UpdAutoClick);
        b.Method("UpdAutoRecClick", &TForm1::UpdAutoRecClick);
        b.Method("UpdSelClick", &TForm1::UpdSelClick);
        b.Method("SetRootDirClick", &TForm1::SetRootDirClick);
        b.Method("RootDirKeyPress", &TForm1::RootDirKeyPress);
        b.Method("RootUsePidlClick", &TForm1::RootUsePidlClick);
        b.Method("PidlRootClick", &TForm1::PidlRootClick);
        b.Method("Button1Click", &TForm1::Button1Click);
        b.Method("Button3Click", &TForm1::Button3Click);
        b.Method("ChangeFileMaskClick", &TForm1::ChangeFileMaskClick);
        b.Method("FileMaskUseClick", &TForm1::FileMaskUseClick);
        b.Method("FileSorttypeClick", &TForm1::FileSorttypeClick);
        b.Method("FileSortOrderClick", &TForm1::FileSortOrderClick);
      });
  return info;
}

void RegisterMainFormClasses() {
  RegisterClass(TNestora::StaticClass());
  RegisterClass(TForm1::StaticClass());
}

// The layout is read in this body and not in a base constructor: only here do virtual calls reach
// TForm1::Loaded, and the fields' null initialisers have already run and cannot wipe what it
// binds.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  // Must come before the reading, which has to turn the layout's class names into objects.
  RegisterMainFormClasses();
  ReadComponentResource(*this);
  // The factor is measured on the unscaled widths and lies between 1 and 2, so the form never
  // shrinks. A check box 100 wide whose caption takes 98 needs 98 + 22 = 120, which gives 1.2; an
  // unaligned control at left 50 then moves to 60.
  WidenLayout(*this, CaptionOverflow(*this));
  // The drop path shares its corner with the pages' tab row, which would
  // hide it: it is drawn above them.
  Label3->BringToFront();
  Nestora1->SetSampleItemCaption(SampleItemCaption);
}

// The first name that fails to bind throws and leaves the later fields unbound. Any description
// read into this class must therefore hold all of these components, with these types.
void TForm1::Loaded() {
  TForm::Loaded();
  Bind(*this, Nestora1, "Nestora1");
  Bind(*this, DirectoryLabel, "DirectoryLabel");
  Bind(*this, Label3, "Label3");
  Bind(*this, Path, "Path");
  Bind(*this, UpdSel, "UpdSel");
  Bind(*this, EditName, "EditName");
  Bind(*this, Pages, "Pages");
  Bind(*this, Standard, "Standard");
  Bind(*this, RootDir, "RootDir");
  Bind(*this, FileMask, "FileMask");
  Bind(*this, RootUsePidl, "RootUsePidl");
  Bind(*this, UpdAuto, "UpdAuto");
  Bind(*this, UpdAutoRec, "UpdAutoRec");
  Bind(*this, CB_TF_FOLDERS, "CB_TF_FOLDERS");
  Bind(*this, CB_TF_NONFOLDERS, "CB_TF_NONFOLDERS");
  Bind(*this, CB_TF_HIDDEN, "CB_TF_HIDDEN");
  Bind(*this, ShowIcons, "ShowIcons");
  Bind(*this, ShowVirtualFolders, "ShowVirtualFolders");
  Bind(*this, FileMaskUse, "FileMaskUse");
  Bind(*this, ReadOnly, "ReadOnly");
  Bind(*this, ShowSharedOverlay, "ShowSharedOverlay");
  Bind(*this, ShowLinkOverlay, "ShowLinkOverlay");
  Bind(*this, PopupMenuMode, "PopupMenuMode");
  Bind(*this, ShowMessages, "ShowMessages");
  Bind(*this, PidlRoot, "PidlRoot");
  Bind(*this, FileSorttype, "FileSorttype");
  Bind(*this, FileSortOrder, "FileSortOrder");
}

void TForm1::FormShow(TObject*) {
  RootUsePidl->SetChecked(Nestora1->RootUsePIDL());
  RootDir->SetText(Nestora1->RootDir());
  UpdAuto->SetChecked(Nestora1->UpdAuto());
  UpdAutoRec->SetChecked(Nestora1->UpdAutoRec());
  CB_TF_FOLDERS->SetChecked(Nestora1->Options().Contains(TF_FOLDERS));
  CB_TF_NONFOLDERS->SetChecked(Nestora1->Options().Contains(TF_NONFOLDERS));
  CB_TF_HIDDEN->SetChecked(Nestora1->Options().Contains(TF_HIDDEN));
  // The enumeration's value serves as the item index, here and in the two file sort groups, so the
  // items in the layout must stand in the order of the enumerators.
  PidlRoot->SetItemIndex(static_cast<int>(Nestora1->RootPIDL()));
  ShowIcons->SetChecked(Nestora1->ShowIcons());
  ShowVirtualFolders->SetChecked(Nestora1->ShowVirtualFolders());
  FileMask->SetText(Nestora1->GetFileMask());
  FileMaskUse->SetChecked(Nestora1->FileMaskUse());
  FileSorttype->SetItemIndex(static_cast<int>(Nestora1->FileSortType()));
  FileSortOrder->SetItemIndex(static_cast<int>(Nestora1->FileSortOrder()));
  ReadOnly->SetChecked(Nestora1->ReadOnly());
  ShowSharedOverlay->SetChecked(Nestora1->ShowSharedOverlay());
  ShowLinkOverlay->SetChecked(Nestora1->ShowLinkOverlay());
  // Any mode other than pmm_System shows as unticked.
  PopupMenuMode->SetChecked(Nestora1->PopupMenuMode() == pmm_System);
  ShowMessages->SetChecked(Nestora1->ShowMessages());
  Pages->SetActivePage(Standard);
}
