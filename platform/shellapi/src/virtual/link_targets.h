// Items that stand for a folder or file elsewhere (a bookmark, a recent
// file, a trashed folder, a mounted share) reach it through the file-system
// folders, so that opening one lists real files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "items/folder_base.h"
#include "winapi/com_ptr.h"

namespace shellns {

// The path's Windows spelling through the drive map; nothing outside every
// drive.
std::optional<std::string> WindowsPathOf(const std::string& host_path);

// The folder at host_path, without looking whether one is there.
ComPtr<NamespaceFolder> TargetFolder(const std::string& host_path);
// The folder at host_path; fails unless a folder is there.
HRESULT BindTarget(const std::string& host_path, ComPtr<NamespaceFolder>* folder);

// What an item standing for the target passes on of the target's own
// attributes: SFGAO_FOLDER and SFGAO_HASSUBFOLDER, as the target's own
// folder sees them. 0 when the target is gone.
SFGAOF TargetAttributes(const std::string& host_path);

// The icon the target's own folder gives it.
const char* TargetIcon(const std::string& host_path, bool is_folder, bool open);

// The SHGDN_FORPARSING name of an item standing for host_path: the path's
// Windows spelling, else (outside every drive) its last part below the
// folder's own parsing name; with SHGDN_INFOLDER the last part alone.
std::string TargetParsingName(const std::string& host_path, SHGDNF flags,
                              std::string_view folder_parsing_name);

// The last part of a path, as bytes; empty for the root.
std::string BaseName(const std::string& host_path);
// The last part of a path as display text (see EscapeName); "/" for the root.
std::string DisplayBaseName(const std::string& host_path);

}  // namespace shellns
