/*
 * Answers for a host path by asking the file-system folder that holds it. Split cuts the path into
 * parent and last part, MakeFsItem makes a temporary item of the last part, and the folder from
 * TargetFolder(parent) gives its attributes or icon before the item is freed. The root has no last
 * part, so each user of Split has to treat an empty name apart. Parsing names come from the drive
 * map or the escaped last part instead.
 */
#include "virtual/link_targets.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

#include "desktop/drive_map.h"
#include "fs/fs_folder.h"
#include "fs/fs_items.h"
#include "com/name_escapes.h"

namespace shellns {
namespace {

// Whether NormalizeHostPath would give the path back as it is: absolute,
// and no part empty, "." or "..". Most paths are, and listings split one
// per item.
bool IsNormalPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (path == "/") return true;
  if (path.back() == '/') return false;
  // Each round takes the part up to the next slash; clamping npos to the size makes the last part
  // end the loop. In "/a/../b" the part "a" passes and ".." returns false.
  for (std::size_t at = 1, end; at <= path.size(); at = end + 1) {
    end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// A path's folder and last part; the root has no last part.
std::pair<std::string, std::string> Split(const std::string& host_path) {
  const std::string path = IsNormalPath(host_path) ? host_path : NormalizeHostPath(host_path);
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || path == "/") return {path, ""};
  // "/usr/lib" gives "/usr" and "lib"; "/etc" has its slash at 0 and needs the special case, or
  // its parent would be empty.
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::optional<std::string> WindowsPathOf(const std::string& host_path) {
  return HostToWindowsPath(*Drives(), NormalizeHostPath(host_path));
}

// The host path stands in for the Windows path of a folder outside every
// drive.
ComPtr<NamespaceFolder> TargetFolder(const std::string& host_path) {
  std::string path = NormalizeHostPath(host_path);
  std::string windows = WindowsPathOf(path).value_or(path);
  return CreateFsFolder(std::move(path), std::move(windows));
}

HRESULT BindTarget(const std::string& host_path, ComPtr<NamespaceFolder>* folder) {
  // A relative path would be resolved against the process's working directory, so it is refused
  // before stat.
  if (host_path.empty() || host_path[0] != '/') return E_INVALIDARG;
  struct stat st;
  // stat follows symbolic links: a link to a folder binds like a folder, and a dangling one counts
  // as missing.
  if (stat(host_path.c_str(), &st) != 0) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  if (!S_ISDIR(st.st_mode)) return E_INVALIDARG;
  *folder = TargetFolder(host_path);
  return S_OK;
}

SFGAOF TargetAttributes(const std::string& host_path) {
  constexpr SFGAOF kPassedOn = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
  const auto [parent, name] = Split(host_path);
  if (name.empty()) return kPassedOn;  // the root
  struct stat st;
  if (stat(host_path.c_str(), &st) != 0) return 0;
  LPITEMIDLIST item = MakeFsItem(name, S_ISDIR(st.st_mode));
  if (item == nullptr) return 0;
  // Goes in as the set of attributes asked about and comes back as those that hold; the mask on
  // return drops any extra bits.
  SFGAOF attrs = kPassedOn;
  LPCITEMIDLIST items[] = {item};
  if (FAILED(TargetFolder(parent)->GetAttributesOf(1, items, &attrs))) attrs = 0;
  FreeItems(item);
  return attrs & kPassedOn;
}

// The caller says whether the target is a folder; unlike TargetAttributes, this does not stat the
// target first.
const char* TargetIcon(const std::string& host_path, bool is_folder, bool open) {
  const auto [parent, name] = Split(host_path);
  if (name.empty()) return open ? "folder-open" : "folder";
  LPITEMIDLIST item = MakeFsItem(name, is_folder);
  if (item == nullptr) return nullptr;
  const char* icon = TargetFolder(parent)->IconName(item, open);
  FreeItems(item);
  return icon;
}

std::string TargetParsingName(const std::string& host_path, SHGDNF flags,
                              std::string_view folder_parsing_name) {
  const std::string name = EscapeName(BaseName(host_path), true);
  if (flags & SHGDN_INFOLDER) return name;
  if (auto windows = WindowsPathOf(host_path)) return *windows;
  return std::string(folder_parsing_name) + "\\" + name;
}

std::string BaseName(const std::string& host_path) { return Split(host_path).second; }

std::string DisplayBaseName(const std::string& host_path) {
  // A normal path needs no split into two strings. The root is left to the code below, since
  // nothing follows its slash.
  if (IsNormalPath(host_path) && host_path != "/") {
    return EscapeName(std::string_view(host_path).substr(host_path.rfind('/') + 1), false);
  }
  const auto [parent, name] = Split(host_path);
  return name.empty() ? parent : EscapeName(name, false);
}

}  // namespace shellns
