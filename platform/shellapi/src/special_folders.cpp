/*
 * Turns a CSIDL into an absolute item list through a table that pairs each number with a function
 * building the list. Virtual folders are assembled directly from their item kinds, on the desktop
 * or below Computer. Real directories are first mapped from their host path to a Windows path and
 * then parsed by the desktop folder. LocateSpecialFolder clears the result and runs the matching
 * row, so a number without a row leaves no list behind.
 */
#include "special_folders.h"

#include <string>

#include "com/utf_conversions.h"
#include "desktop/folder_places.h"
#include "desktop/xdg_dirs.h"
#include "items/item_kinds.h"
#include "items/item_lists.h"
#include "virtual/desktop_folder.h"

namespace shellns {
namespace {

// Hands the list over to the caller, with a null list reported as a failed allocation.
HRESULT Listed(LPITEMIDLIST list, LPITEMIDLIST* out) {
  *out = list;
  return list != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A file-system folder by its path, parsed as any typed path would be, so
// that everything below it lies below its list byte for byte.
HRESULT Directory(const std::string& host, LPITEMIDLIST* out) {
  // A host folder that has no Windows path cannot be parsed, so it is reported as not found and
  // the result stays null.
  const auto windows = WindowsPathOfFolder(host);
  if (!windows) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  // Kept in a local because ParseDisplayName takes a writable buffer.
  std::u16string wide = WideFromUtf8(*windows);
  return CreateDesktopFolder()->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, out,
                                                 nullptr);
}

// The rows' lambdas capture nothing and so convert to plain function pointers, which lets the
// table be constexpr.
struct SpecialFolder {
  int csidl;
  HRESULT (*locate)(LPITEMIDLIST* out);
};

// The virtual folders on the desktop or, by their kinds, under Computer.
HRESULT OnDesktop(BYTE kind, LPITEMIDLIST* out) { return Listed(MakeItem(kind, {}), out); }
HRESULT UnderComputer(BYTE kind, LPITEMIDLIST* out) {
  // Two items of three bytes: a 16-bit size, low byte first, that counts itself, then the kind.
  // The brace list keeps the zero bytes, where a C string would end at the first.
  const std::string bytes = {3, 0, static_cast<char>(kComputerItem), 3, 0, static_cast<char>(kind)};
  return Listed(AllocList(bytes), out);
}

// Folders not listed here (Send To) have no place yet.
constexpr SpecialFolder kSpecialFolders[] = {
    {CSIDL_DESKTOP, [](LPITEMIDLIST* out) { return Listed(AllocList({}), out); }},
    {CSIDL_DRIVES, [](LPITEMIDLIST* out) { return Listed(MakeItem(kComputerItem, {}), out); }},
    {CSIDL_BITBUCKET, [](LPITEMIDLIST* out) { return OnDesktop(kTrashItem, out); }},
    {CSIDL_RECENT, [](LPITEMIDLIST* out) { return OnDesktop(kRecentItem, out); }},
    {CSIDL_FAVORITES, [](LPITEMIDLIST* out) { return OnDesktop(kFavoritesItem, out); }},
    {CSIDL_NETWORK, [](LPITEMIDLIST* out) { return OnDesktop(kNetworkItem, out); }},
    {CSIDL_NETHOOD, [](LPITEMIDLIST* out) { return OnDesktop(kNetworkItem, out); }},
    {CSIDL_PRINTERS, [](LPITEMIDLIST* out) { return UnderComputer(kPrintersItem, out); }},
    {CSIDL_CONTROLS, [](LPITEMIDLIST* out) { return UnderComputer(kSettingsItem, out); }},
    {CSIDL_PERSONAL, [](LPITEMIDLIST* out) { return Directory(XdgUserDir("DOCUMENTS"), out); }},
    {CSIDL_DESKTOPDIRECTORY,
     [](LPITEMIDLIST* out) { return Directory(XdgUserDir("DESKTOP"), out); }},
    {CSIDL_TEMPLATES, [](LPITEMIDLIST* out) { return Directory(XdgUserDir("TEMPLATES"), out); }},
    {CSIDL_STARTUP,
     [](LPITEMIDLIST* out) { return Directory(XdgConfigHome() + "/autostart", out); }},
    {CSIDL_FONTS, [](LPITEMIDLIST* out) { return Directory(XdgDataHome() + "/fonts", out); }},
    {CSIDL_PROGRAMS,
     [](LPITEMIDLIST* out) { return Directory(XdgDataHome() + "/applications", out); }},
    {CSIDL_STARTMENU,
     [](LPITEMIDLIST* out) { return Directory(XdgDataHome() + "/applications", out); }},
};

}  // namespace

HRESULT LocateSpecialFolder(int csidl, LPITEMIDLIST* ppidl) {
  *ppidl = nullptr;
  for (const SpecialFolder& folder : kSpecialFolders) {
    // The row's own error is returned as it is, so E_FAIL below means only that no row matched.
    if (folder.csidl == csidl) return folder.locate(ppidl);
  }
  return E_FAIL;
}

}  // namespace shellns
