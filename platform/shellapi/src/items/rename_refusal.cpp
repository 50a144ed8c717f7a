/*
 * Words the reasons for refusing a rename and shows them. The texts are fragments without a full
 * stop, because RefuseRename sets them after the old name and a colon and adds the stop itself.
 */
#include "items/rename_refusal.h"

#include <cerrno>
#include <cstring>

#include "winapi/window_services.h"

namespace shellns {

std::string NameProblem(std::string_view name) {
  if (name.empty()) return "a name cannot be empty";
  if (name == "." || name == "..") return "\".\" and \"..\" are reserved names";
  if (name.find('/') != std::string_view::npos) return "a name cannot contain \"/\"";
  if (name.find('\\') != std::string_view::npos) return "a name cannot contain \"\\\"";
  // A string_view may hold a NUL, but a C path would end there: "a", NUL, "b" would name just "a".
  if (name.find('\0') != std::string_view::npos) return "a name cannot contain a NUL character";
  return {};
}

std::string RenameErrorText(int err, std::string_view new_name) {
  switch (err) {
    case EEXIST:
    // rename() may answer either code when the target is a directory with entries.
    case ENOTEMPTY:
      return "an item named \"" + std::string(new_name) + "\" already exists";
    case ENAMETOOLONG:
      return "the name is longer than the file system allows (255 bytes)";
    case EACCES:
    case EPERM:
      return "you may not rename it here";
    case EROFS:
      return "the file system is read-only";
    case ENOENT:
      return "it is no longer there";
    case EINVAL:
      return "this file system cannot give it that name";
    default:
      return std::strerror(err);
  }
}

HRESULT RefuseRename(HWND owner, std::string_view old_name, const std::string& reason, HRESULT hr) {
  WindowServices* services = CurrentWindowServices();
  if (owner != nullptr && services != nullptr) {
    services->MessageBox(owner, "Cannot rename \"" + std::string(old_name) + "\": " + reason + ".",
                         "Rename", MB_OK | MB_ICONERROR);
  }
  // Passed through whether or not a box appeared.
  return hr;
}

}  // namespace shellns
