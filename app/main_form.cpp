#include "main_form.h"

#include "layout_fit.h"
#include "vcl/resources.h"

TForm1* Form1 = nullptr;

namespace {

// The component of the form with this name, which the layout must hold.
template <class T>
void Bind(TComponent& form, T*& field, const char* name) {
  field = dynamic_cast<T*>(form.FindComponent(name));
  if (!field) throw EComponentError(std::string("The form has no ") + name);
}

}  // namespace

const TClassInfo& TForm1::StaticClass() {
  static const TClassInfo info = TClassInfo::Make<TForm1>(
      "TForm1", &TForm::StaticClass(), [](auto& b) { b.Method("FormShow", &TForm1::FormShow); });
  return info;
}

void RegisterMainFormClasses() {
  RegisterClass(TNestora::StaticClass());
  RegisterClass(TForm1::StaticClass());
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  RegisterMainFormClasses();
  ReadComponentResource(*this);
  WidenLayout(*this, CaptionOverflow(*this));
  Nestora1->SetSampleItemCaption(SampleItemCaption);
}

void TForm1::Loaded() {
  TForm::Loaded();
  Bind(*this, Nestora1, "Nestora1");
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
  PopupMenuMode->SetChecked(Nestora1->PopupMenuMode() == pmm_System);
  ShowMessages->SetChecked(Nestora1->ShowMessages());
  Pages->SetActivePage(Standard);
}
