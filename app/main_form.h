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

  // The handlers the stored layout binds by name (main_form_handlers.cpp).
  // None catches what the control raises: the application shows it.
  void Nestora1Change(TObject* Sender, TTreeNode* Node);
  void Nestora1Expanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
  void Nestora1Collapsing(TObject* Sender, TTreeNode* Node, bool& AllowCollapse);
  void Nestora1DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State,
                        bool& Accept);
  void Nestora1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void Nestora1PopupMenu(TShellNode* Node, bool& Allow);
  void Popupentry11Click(TObject* Sender);
  void Popupentry21Click(TObject* Sender);
  void QuitClick(TObject* Sender);
  void UpdateClick(TObject* Sender);
  void PathKeyPress(TObject* Sender, char& Key);
  void CB_TF_FOLDERSClick(TObject* Sender);
  void CB_TF_NONFOLDERSClick(TObject* Sender);
  void CB_TF_HIDDENClick(TObject* Sender);
  void ShowIconsClick(TObject* Sender);
  void ShowVirtualFoldersClick(TObject* Sender);
  void ShowSharedOverlayClick(TObject* Sender);
  void ShowLinkOverlayClick(TObject* Sender);
  void ShowMessagesClick(TObject* Sender);
  void ReadOnlyClick(TObject* Sender);
  void EditNameClick(TObject* Sender);
  void PopupMenuModeClick(TObject* Sender);
  void UpdAutoClick(TObject* Sender);
  void UpdAutoRecClick(TObject* Sender);
  void UpdSelClick(TObject* Sender);
  void SetRootDirClick(TObject* Sender);
  void RootDirKeyPress(TObject* Sender, char& Key);
  void RootUsePidlClick(TObject* Sender);
  void PidlRootClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void ChangeFileMaskClick(TObject* Sender);
  void FileMaskUseClick(TObject* Sender);
  void FileSorttypeClick(TObject* Sender);
  void FileSortOrderClick(TObject* Sender);

  TNestora* Nestora1 = nullptr;
  TPanel* DirectoryLabel = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Path = nullptr;
  TButton* UpdSel = nullptr;
  TButton* EditName = nullptr;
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

 private:
  // The edit buttons' rule: a renamable item selected, and not ReadOnly.
  void EnableEditName();
  // Options with flag added when ticked, removed when clear.
  void SetOption(TCheckBox* box, TVisOption flag);
};

extern TForm1* Form1;

// Makes the classes of the stored layout known to the form reader.
void RegisterMainFormClasses();
