// TForm1, the test utility's main form: the tree Nestora1 on the left, a
// strip above it for the selected path, and on the right the pages of
// option controls that show and switch the control's properties. The form
// is made from its stored layout, the TFORM1 resource (main_form.dfm).
#pragma once

#include "control/nestora.h"
#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/forms.h"
#include "vcl/std_ctrls.h"

class TForm1 : public TForm {
  VCL_CLASS(TForm1)
 public:
  // The caption of the control's own context-menu item in this program.
  static constexpr const char* SampleItemCaption = "Userdefined Item";

  // Reads the stored layout, which makes every control.
  explicit TForm1(TComponent* AOwner);
  // An empty form of the class, to read another description into.
  struct CreateNew {};
  TForm1(TComponent* AOwner, CreateNew) : TForm(AOwner) {}

  // Copies the control's current properties into the option controls and
  // brings the Standard page to the front; sets nothing on the control.
  void FormShow(TObject* Sender);

  TNestora* Nestora1 = nullptr;
  TPageControl* Pages = nullptr;
  TTabSheet* Standard = nullptr;
  TEdit* RootDir = nullptr;
  TEdit* FileMask = nullptr;
  TCheckBox* RootUsePidl = nullptr;
  TCheckBox* UpdAuto = nullptr;
  TCheckBox* UpdAutoRec = nullptr;
  TCheckBox* CB_TF_FOLDERS = nullptr;
  TCheckBox* CB_TF_NONFOLDERS = nullptr;
  TCheckBox* CB_TF_HIDDEN = nullptr;
  TCheckBox* ShowIcons = nullptr;
  TCheckBox* ShowVirtualFolders = nullptr;
  TCheckBox* FileMaskUse = nullptr;
  TCheckBox* ReadOnly = nullptr;
  TCheckBox* ShowSharedOverlay = nullptr;
  TCheckBox* ShowLinkOverlay = nullptr;
  TCheckBox* PopupMenuMode = nullptr;
  TCheckBox* ShowMessages = nullptr;
  TRadioGroup* PidlRoot = nullptr;
  TRadioGroup* FileSorttype = nullptr;
  TRadioGroup* FileSortOrder = nullptr;

 protected:
  // Binds the fields above to the components read, by name.
  void Loaded() override;
};

extern TForm1* Form1;

// Makes the classes of the stored layout known to the form reader.
void RegisterMainFormClasses();
