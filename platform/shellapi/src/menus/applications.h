// Applications as GIO knows them: the default and the other applications of
// a content type, the user's terminal, and launching them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shellapi/types.h"

namespace shellns {

struct Application {
  std::string id;    // the desktop-file id, "org.example.Editor.desktop"
  std::string name;  // as menus show it
  std::string icon;  // a freedesktop icon name, or empty
};

// A file's type from its name alone (no content is read); a folder's is
// "inode/directory".
std::string ContentTypeOf(const std::string& path, bool is_folder);
std::string ContentTypeDescription(const std::string& content_type);

std::optional<Application> DefaultApplication(const std::string& content_type);
// Every application registered for the type (the default first).
std::vector<Application> ApplicationsFor(const std::string& content_type);
// The first installed terminal emulator (desktop entries of the
// TerminalEmulator category), by id.
std::optional<Application> TerminalApplication();

// Starts the application on the targets (paths or URIs). *failure says why
// it could not start.
HRESULT LaunchApplication(const std::string& app_id, const std::vector<std::string>& targets,
                          std::string* failure);
// Starts the application with no targets, working in folder.
HRESULT LaunchApplicationIn(const std::string& app_id, const std::string& folder,
                            std::string* failure);
// Starts the application of a desktop entry file.
HRESULT LaunchDesktopFile(const std::string& file, std::string* failure);

}  // namespace shellns
