// The enumerations of the control's published properties, named for the
// property list.
#pragma once

#include "shell/pidls.h"
#include "vcl/properties.h"
#include "vcl/set.h"

VCL_ENUM(TPidls, "PIDL_DESKTOP", "PIDL_PROGRAMS", "PIDL_CONTROLS", "PIDL_PRINTERS", "PIDL_PERSONAL",
         "PIDL_FAVORITES", "PIDL_STARTUP", "PIDL_RECENT", "PIDL_SENDTO", "PIDL_BITBUCKET",
         "PIDL_STARTMENU", "PIDL_DESKTOPDIRECTORY", "PIDL_DRIVES", "PIDL_NETWORK", "PIDL_NETHOOD",
         "PIDL_FONTS", "PIDL_TEMPLATES", "PIDL_USERDEFINED")

// Which kinds of item a folder lists.
enum TVisOption { TF_FOLDERS, TF_NONFOLDERS, TF_HIDDEN };
using TVisOptions = TSet<TVisOption>;
VCL_ENUM(TVisOption, "TF_FOLDERS", "TF_NONFOLDERS", "TF_HIDDEN")
VCL_SET(TVisOptions, TVisOption)

// The column a pair of files is compared by: the folder's CompareIDs column.
enum TFileSortType { so_Name, so_Size, so_Type, so_Date };
VCL_ENUM(TFileSortType, "so_Name", "so_Size", "so_Type", "so_Date")

enum TFileSortOrder { so_Ascending, so_Descending };
VCL_ENUM(TFileSortOrder, "so_Ascending", "so_Descending")

// Which menu a right click shows: the shell's own, or the host's.
enum TPopupMenuMode { pmm_System, pmm_PopupMenu };
VCL_ENUM(TPopupMenuMode, "pmm_System", "pmm_PopupMenu")

// Why the tree is built anew.
enum TLastAction { la_None, la_RootPidl, la_RootDir, la_Dir };
