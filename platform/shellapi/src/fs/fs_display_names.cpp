// Names out (GetDisplayNameOf) and back in (ParseDisplayName).
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "com/utf_conversions.h"
#include "fs/fs_errors.h"
#include "fs/fs_folder_object.h"
#include "fs/fs_items.h"
#include "com/name_escapes.h"
#include "items/item_lists.h"
#include "items/shell_text.h"

namespace shellns {
namespace {

HRESULT ToStrRet(std::string_view text, STRRET* out) {
  if (text.size() < sizeof out->cStr) {
    out->uType = STRRET_CSTR;
    std::memcpy(out->cStr, text.data(), text.size());
    out->cStr[text.size()] = 0;
    return S_OK;
  }
  if (!IsValidUtf8(text)) return E_FAIL;  // escaped names are always valid text
  return SetStrRet(out, text);
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Finds the entry a typed name means in dirfd: the bytes its escapes decode
// to, else (when no entry has that text as its name) the text itself.
bool FindEntry(int dirfd, const std::string& typed, std::string* name, struct stat* st) {
  if (auto bytes = UnescapeName(typed);
      bytes && fstatat(dirfd, bytes->c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
    *name = std::move(*bytes);
  } else if (IsEntryName(typed) && fstatat(dirfd, typed.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
    *name = typed;
  } else {
    return false;
  }
  // A link stands for its target; a dangling one for itself.
  if (S_ISLNK(st->st_mode)) {
    struct stat target;
    if (fstatat(dirfd, name->c_str(), &target, 0) == 0) *st = target;
  }
  return true;
}

}  // namespace

HRESULT FsFolder::GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF uFlags, STRRET* pName) {
  if (pName == nullptr) return E_POINTER;
  ComPtr<FsFolder> parent;
  LPCITEMIDLIST last = nullptr;
  if (HRESULT hr = ParentOfLast(pidl, &parent, &last); FAILED(hr)) return hr;
  const std::string_view name = FsItemName(last);
  const bool parsing = (uFlags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) != 0;
  if (parsing && (uFlags & SHGDN_INFOLDER) == 0)
    return ToStrRet(parent->WindowsPathOf(name), pName);
  // Most names need no escaping and go out without a copy.
  if (IsPlainName(name, parsing)) return ToStrRet(name, pName);
  return ToStrRet(EscapeName(name, parsing), pName);
}

HRESULT FsFolder::ParseDisplayName(HWND, IBindCtx*, LPWSTR pszDisplayName, ULONG* pchEaten,
                                   LPITEMIDLIST* ppidl, ULONG* pdwAttributes) {
  if (ppidl == nullptr) return E_POINTER;
  *ppidl = nullptr;
  if (pszDisplayName == nullptr) return E_INVALIDARG;
  const std::u16string_view wide(pszDisplayName);
  const auto path = Utf16ToUtf8(wide);
  if (!path) return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
  const std::vector<std::string> parts = SplitPath(*path);
  if (parts.empty()) return E_INVALIDARG;
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
  }

  // The walk needs search permission only: a folder the user may enter but
  // not list (mode 0111) still leads to what lies in it.
  UniqueFd dir = OpenSelf(O_PATH);
  if (!dir) return HResultFromErrno(errno);
  OwnedList result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string name;
    struct stat st;
    if (!FindEntry(dir.get(), parts[i], &name, &st)) {
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    const bool folder = S_ISDIR(st.st_mode);
    if (i + 1 < parts.size()) {
      if (!folder) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
      UniqueFd next(openat(dir.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!next) return HResultFromErrno(errno);
      dir = std::move(next);
    }
    OwnedList item(MakeFsItem(name, folder));
    if (!item) return E_OUTOFMEMORY;
    result.reset(JoinItems(result.get(), item.get()));
    if (!result) return E_OUTOFMEMORY;
  }
  return AnswerParse(std::move(result), wide.size(), pchEaten, ppidl, pdwAttributes);
}

}  // namespace shellns
