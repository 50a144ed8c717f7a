object Form1: TForm1
  Left = 337
  Top = 151
  Width = 655
  Height = 389
  Caption = 'Form1'
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnShow = FormShow
  object DirectoryLabel: TPanel
    Left = 0
    Top = 0
    Width = 655
    Height = 25
    Align = alTop
    Alignment = taLeftJustify
    BevelOuter = bvNone
    TabOrder = 1
  end
  object TPanel
    Left = 252
    Top = 25
    Width = 403
    Height = 364
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 0
    object Label3: TLabel
      Left = 120
      Top = 0
      Width = 3
      Height = 13
    end
    object Pages: TPageControl
      Left = 16
      Top = 0
      Width = 385
      Height = 321
      ActivePage = Standard
      TabOrder = 1
      object Standard: TTabSheet
        Caption = 'Standard features'
        object Label1: TLabel
          Left = 8
          Top = 0
          Width = 76
          Height = 13
          Caption = 'Selected Path : '
        end
        object Path: TEdit
          Left = 8
          Top = 16
          Width = 225
          Height = 21
          TabOrder = 0
          Text = 'Path'
          OnKeyPress = PathKeyPress
        end
        object Options: TGroupBox
          Left = 8
          Top = 40
          Width = 137
          Height = 73
          Caption = 'Options'
          TabOrder = 3
          object CB_TF_FOLDERS: TCheckBox
            Left = 8
            Top = 16
            Width = 113
            Height = 17
            Caption = 'TF_FOLDERS'
            TabOrder = 0
            OnClick = CB_TF_FOLDERSClick
          end
          object CB_TF_NONFOLDERS: TCheckBox
            Left = 8
            Top = 32
            Width = 113
            Height = 17
            Caption = 'TF_NONFOLDERS'
            TabOrder = 1
            OnClick = CB_TF_NONFOLDERSClick
          end
          object CB_TF_HIDDEN: TCheckBox
            Left = 8
            Top = 48
            Width = 113
            Height = 17
            Caption = 'TF_HIDDEN'
            TabOrder = 2
            OnClick = CB_TF_HIDDENClick
          end
        end
        object ShowOptions: TGroupBox
          Left = 152
          Top = 40
          Width = 185
          Height = 105
          Caption = 'ShowOptions'
          TabOrder = 5
          object ShowIcons: TCheckBox
            Left = 8
            Top = 16
            Width = 97
            Height = 17
            Caption = 'ShowIcons'
            TabOrder = 3
            OnClick = ShowIconsClick
          end
          object ShowVirtualFolders: TCheckBox
            Left = 8
            Top = 32
            Width = 113
            Height = 17
            Caption = 'ShowVirtualFolders'
            TabOrder = 2
            OnClick = ShowVirtualFoldersClick
          end
          object ShowSharedOverlay: TCheckBox
            Left = 8
            Top = 48
            Width = 153
            Height = 17
            Caption = 'ShowSharedOverlay'
            TabOrder = 0
            OnClick = ShowSharedOverlayClick
          end
          object ShowLinkOverlay: TCheckBox
            Left = 8
            Top = 64
            Width = 153
            Height = 17
            Caption = 'ShowLinkOverlay'
            TabOrder = 1
            OnClick = ShowLinkOverlayClick
          end
          object ShowMessages: TCheckBox
            Left = 8
            Top = 80
            Width = 97
            Height = 17
            Caption = 'ShowMessages'
            TabOrder = 4
            OnClick = ShowMessagesClick
          end
        end
        object Misc: TGroupBox
          Left = 8
          Top = 122
          Width = 113
          Height = 71
          Caption = 'Edit ShellNames'
          TabOrder = 1
          object ReadOnly: TCheckBox
            Left = 20
            Top = 16
            Width = 73
            Height = 17
            Caption = 'Readonly'
            TabOrder = 0
            OnClick = ReadOnlyClick
          end
          object EditName: TButton
            Left = 8
            Top = 38
            Width = 97
            Height = 25
            Caption = '&Edit Name'
            TabOrder = 1
            OnClick = EditNameClick
          end
        end
        object PopupMenuMode: TCheckBox
          Left = 152
          Top = 160
          Width = 185
          Height = 17
          Caption = 'PopupMenuMode = pmm_System'
          TabOrder = 6
          OnClick = PopupMenuModeClick
        end
        object UpdateMode: TGroupBox
          Left = 8
          Top = 202
          Width = 185
          Height = 56
          Caption = 'UpdateMode'
          ParentShowHint = False
          ShowHint = False
          TabOrder = 2
          object UpdAuto: TCheckBox
            Left = 8
            Top = 16
            Width = 145
            Height = 17
            Hint = 'Property : UpdAuto'
            Caption = 'Auto Update (on Expand)'
            ParentShowHint = False
            ShowHint = True
            TabOrder = 0
            OnClick = UpdAutoClick
          end
          object UpdAutoRec: TCheckBox
            Left = 8
            Top = 32
            Width = 145
            Height = 17
            Hint = 'Property : UpdAutoRec'
            Caption = 'Auto Update Recursive'
            ParentShowHint = False
            ShowHint = True
            TabOrder = 1
            OnClick = UpdAutoRecClick
          end
        end
        object UpdSel: TButton
          Left = 272
          Top = 256
          Width = 97
          Height = 25
          Caption = 'Update &Selected'
          TabOrder = 4
          OnClick = UpdSelClick
        end
      end
      object RootOptions: TTabSheet
        Caption = 'Root Options'
        object GroupBox1: TGroupBox
          Left = 4
          Top = 16
          Width = 369
          Height = 73
          Caption = 'Individual Rootdirectory'
          TabOrder = 1
          object RootDir: TEdit
            Left = 12
            Top = 20
            Width = 205
            Height = 21
            TabOrder = 2
            Text = 'C:\'
            OnKeyPress = RootDirKeyPress
          end
          object SetRootDir: TButton
            Left = 224
            Top = 12
            Width = 75
            Height = 25
            Caption = '&SetRoot Dir'
            TabOrder = 1
            OnClick = SetRootDirClick
          end
          object Button1: TButton
            Left = 224
            Top = 40
            Width = 137
            Height = 25
            Caption = 'RootUserPidl = Selected'
            TabOrder = 3
            OnClick = Button1Click
          end
          object RootUsePidl: TCheckBox
            Left = 84
            Top = 48
            Width = 97
            Height = 17
            Caption = 'RootUsePidl'
            TabOrder = 0
            OnClick = RootUsePidlClick
          end
        end
        object PidlRoot: TRadioGroup
          Left = 4
          Top = 97
          Width = 369
          Height = 145
          Caption = 'PidlRoot'
          Columns = 2
          Items.Strings = (
            'PIDL_DESKTOP'
            'PIDL_PROGRAMS'
            'PIDL_CONTROLS'
            'PIDL_PRINTERS'
            'PIDL_PERSONAL'
            'PIDL_FAVORITES'
            'PIDL_STARTUP'
            'PIDL_RECENT'
            'PIDL_SENDTO'
            'PIDL_BITBUCKET'
            'PIDL_STARTMENU'
            'PIDL_DESKTOPDIRECTORY'
            'PIDL_DRIVES'
            'PIDL_NETWORK'
            'PIDL_NETHOOD'
            'PIDL_FONTS'
            'PIDL_TEMPLATES'
            'PIDL_USERDEFINED')
          TabOrder = 0
          OnClick = PidlRootClick
        end
        object Button3: TButton
          Left = 228
          Top = 256
          Width = 129
          Height = 25
          Caption = 'Clear PIDL_Userdefined'
          TabOrder = 2
          OnClick = Button3Click
        end
      end
      object FileOptions: TTabSheet
        Caption = 'File options'
        object GroupBox2: TGroupBox
          Left = 8
          Top = 11
          Width = 233
          Height = 73
          Caption = 'Mask : TF_NONFOLDERS'
          TabOrder = 0
          object FileMask: TEdit
            Left = 8
            Top = 16
            Width = 169
            Height = 21
            TabOrder = 0
            Text = '*.*'
          end
          object FileMaskUse: TCheckBox
            Left = 8
            Top = 40
            Width = 97
            Height = 17
            Caption = 'FileMaskUse'
            TabOrder = 1
            OnClick = FileMaskUseClick
          end
          object ChangeFileMask: TButton
            Left = 184
            Top = 14
            Width = 41
            Height = 25
            Caption = 'S&et'
            TabOrder = 2
            OnClick = ChangeFileMaskClick
          end
        end
        object FileSortOrder: TRadioGroup
          Left = 8
          Top = 96
          Width = 121
          Height = 49
          Caption = 'FileSortOrder'
          ItemIndex = 0
          Items.Strings = (
            'so_Acsending'
            'so_Descending')
          TabOrder = 1
          OnClick = FileSortOrderClick
        end
        object FileSorttype: TRadioGroup
          Left = 136
          Top = 100
          Width = 89
          Height = 73
          Caption = 'FileSorttype'
          ItemIndex = 0
          Items.Strings = (
            'so_Name'
            'so_Size'
            'so_Type'
            'so_Date')
          TabOrder = 2
          OnClick = FileSorttypeClick
        end
      end
    end
    object Update: TButton
      Left = 16
      Top = 328
      Width = 75
      Height = 24
      Caption = '&Update'
      TabOrder = 2
      OnClick = UpdateClick
    end
    object Quit: TButton
      Left = 310
      Top = 328
      Width = 75
      Height = 25
      Caption = '&Close'
      TabOrder = 0
      OnClick = QuitClick
    end
  end
  object Nestora1: TNestora
    Left = 0
    Top = 25
    Width = 252
    Height = 364
    ShowVirtualFolders = True
    ShowSharedOverlay = True
    ShowLinkOverlay = True
    RootUsePIDL = True
    RootPIDL = PIDL_DESKTOP
    RootDir = 'C:\'
    Options = [TF_FOLDERS]
    Path = 'C:\WINDOWS\DESKTOP'
    UpdAuto = True
    UpdAutoRec = False
    ShowIcons = True
    FileMask = '*.exe;*.txt;*.zzz'
    FileMaskUse = False
    FileSortType = so_Name
    FileSortOrder = so_Ascending
    PopupMenuMode = pmm_System
    PopupMenu = PopupMenu1
    ShowMessages = True
    DragMode = dmAutomatic
    Indent = 19
    Align = alClient
    TabOrder = 2
    OnChange = Nestora1Change
    OnCollapsing = Nestora1Collapsing
    OnDragOver = Nestora1DragOver
    OnExpanding = Nestora1Expanding
    OnKeyDown = Nestora1KeyDown
    OnPopupMenu = Nestora1PopupMenu
  end
  object PopupMenu1: TPopupMenu
    object Popupentry11: TMenuItem
      Caption = 'Popupentry 1'
      OnClick = Popupentry11Click
    end
    object Popupentry21: TMenuItem
      Caption = 'Popupentry 2'
      OnClick = Popupentry21Click
    end
  end
end
