// Why a rename was refused, told to the user when there is an owner window.
#pragma once

#include <string>
#include <string_view>

#include "shellapi/types.h"

namespace shellns {

// What is wrong with a new name before any file system sees it: a reason
// to show, or empty when nothing is. Names leading out of the folder
// ("..", "a/b"), and "\", the separator of the shell's paths, are wrong
// everywhere.
std::string NameProblem(std::string_view name);

// The reason a failed rename (errno err) gives the user.
std::string RenameErrorText(int err, std::string_view new_name);

// Shows 'Cannot rename "old_name": reason.' in a message box owned by owner
// (nothing without an owner) and answers hr.
HRESULT RefuseRename(HWND owner, std::string_view old_name, const std::string& reason, HRESULT hr);

}  // namespace shellns
