// The shell contract's own types and constants, with the values the Windows
// shell gives them; the basic types and result codes are in winapi/types.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shellapi/shellapi_api.h"
#include "winapi/types.h"

NESTORA_SHELLAPI_API_BEGIN

using SFGAOF = ULONG;
using SHCONTF = DWORD;
using SHGDNF = DWORD;

struct IBindCtx;

// Interface identifiers of the shell.
inline constexpr IID IID_IMalloc = {
    0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IShellFolder = {
    0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumIDList = {
    0x000214F2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The project's own: an enumerator that tells the order of its items.
inline constexpr IID IID_IOrderedEnumIDList = {
    0x6E657374, 0x6F72, 0x0001, {0x8A, 0x51, 0x2C, 0x0E, 0x4B, 0x7D, 0x19, 0x63}};
inline constexpr IID IID_IContextMenu = {
    0x000214E4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Item ID lists: a chain of items, each headed by its 16-bit size (the two
// size bytes included), ended by a 16-bit zero. The empty list is the
// desktop.
#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;

// A display name as a folder hands it out.
constexpr UINT STRRET_WSTR = 0;    // pOleStr, allocator-owned, freed by caller
constexpr UINT STRRET_OFFSET = 1;  // uOffset bytes into the item passed
constexpr UINT STRRET_CSTR = 2;    // cStr, inline
struct STRRET {
  UINT uType;
  union {
    LPWSTR pOleStr;
    UINT uOffset;
    char cStr[MAX_PATH];
  };
};

// Attributes (GetAttributesOf).
constexpr SFGAOF SFGAO_CANCOPY = 0x1;
constexpr SFGAOF SFGAO_CANMOVE = 0x2;
constexpr SFGAOF SFGAO_CANLINK = 0x4;
constexpr SFGAOF SFGAO_STORAGE = 0x8;
constexpr SFGAOF SFGAO_CANRENAME = 0x10;
constexpr SFGAOF SFGAO_CANDELETE = 0x20;
constexpr SFGAOF SFGAO_HASPROPSHEET = 0x40;
constexpr SFGAOF SFGAO_DROPTARGET = 0x100;
constexpr SFGAOF SFGAO_CAPABILITYMASK = 0x177;
constexpr SFGAOF SFGAO_LINK = 0x10000;
constexpr SFGAOF SFGAO_SHARE = 0x20000;
constexpr SFGAOF SFGAO_READONLY = 0x40000;
constexpr SFGAOF SFGAO_GHOSTED = 0x80000;
constexpr SFGAOF SFGAO_HIDDEN = 0x80000;
constexpr SFGAOF SFGAO_DISPLAYATTRMASK = 0xF0000;
constexpr SFGAOF SFGAO_VALIDATE = 0x1000000;
constexpr SFGAOF SFGAO_REMOVABLE = 0x2000000;
constexpr SFGAOF SFGAO_COMPRESSED = 0x4000000;
constexpr SFGAOF SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr SFGAOF SFGAO_FOLDER = 0x20000000;
constexpr SFGAOF SFGAO_FILESYSTEM = 0x40000000;
constexpr SFGAOF SFGAO_HASSUBFOLDER = 0x80000000;
constexpr SFGAOF SFGAO_CONTENTSMASK = 0x80000000;

// Enumeration flags (EnumObjects).
constexpr SHCONTF SHCONTF_FOLDERS = 0x20;
constexpr SHCONTF SHCONTF_NONFOLDERS = 0x40;
constexpr SHCONTF SHCONTF_INCLUDEHIDDEN = 0x80;

// Display-name flags (GetDisplayNameOf, SetNameOf).
constexpr SHGDNF SHGDN_NORMAL = 0x0;
constexpr SHGDNF SHGDN_INFOLDER = 0x1;
constexpr SHGDNF SHGDN_FOREDITING = 0x1000;
constexpr SHGDNF SHGDN_FORADDRESSBAR = 0x4000;
constexpr SHGDNF SHGDN_FORPARSING = 0x8000;

// CompareIDs: the low 16 bits of lParam pick the column.
constexpr LPARAM SHCIDS_COLUMNMASK = 0x0000FFFF;
// The shell answers "before" with this code rather than a negative one.
constexpr HRESULT SHELL_COMPARE_BEFORE = 0x0000FFFF;

// Special folders.
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_INTERNET = 1;
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_CONTROLS = 3;
constexpr int CSIDL_PRINTERS = 4;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_FAVORITES = 6;
constexpr int CSIDL_STARTUP = 7;
constexpr int CSIDL_RECENT = 8;
constexpr int CSIDL_SENDTO = 9;
constexpr int CSIDL_BITBUCKET = 10;
constexpr int CSIDL_STARTMENU = 11;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_DRIVES = 17;
constexpr int CSIDL_NETWORK = 18;
constexpr int CSIDL_NETHOOD = 19;
constexpr int CSIDL_FONTS = 20;
constexpr int CSIDL_TEMPLATES = 21;

// SHGetFileInfoA.
constexpr UINT SHGFI_LARGEICON = 0x0;
constexpr UINT SHGFI_SMALLICON = 0x1;
constexpr UINT SHGFI_OPENICON = 0x2;
constexpr UINT SHGFI_PIDL = 0x8;
constexpr UINT SHGFI_ICON = 0x100;
constexpr UINT SHGFI_DISPLAYNAME = 0x200;
constexpr UINT SHGFI_TYPENAME = 0x400;
constexpr UINT SHGFI_ATTRIBUTES = 0x800;
constexpr UINT SHGFI_SYSICONINDEX = 0x4000;

struct SHFILEINFOA {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  char szDisplayName[MAX_PATH];
  char szTypeName[80];
};

// Context menus.
constexpr UINT CMF_NORMAL = 0x0;
constexpr UINT CMF_EXPLORE = 0x4;
constexpr UINT CMF_CANRENAME = 0x10;
struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;  // a command offset in its low word when the high bits are 0
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  void* hIcon;
};
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
// fMask: the shell shows no error messages of its own (it still asks
// before it destroys data).
constexpr DWORD CMIC_MASK_FLAG_NO_UI = 0x400;
inline LPCSTR MAKEINTRESOURCEA(UINT id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF));
}
inline bool IS_INTRESOURCE(LPCSTR p) {
  return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

// Kernel services.
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

NESTORA_SHELLAPI_API_END
