// Drives, Computer, the desktop, network mounts and settings panels: places
// that open in the file manager (or their own program) and tell their facts.
#include <sys/utsname.h>

#include "menus/applications.h"
#include "menus/item_facts.h"
#include "menus/menu_builders.h"

// After our headers: GLib defines TRUE and FALSE as macros.
#include <glib.h>

namespace shellns {
namespace {

constexpr char kComputerUri[] = "computer:///";

std::vector<ItemFact> ComputerFacts() {
  std::vector<ItemFact> facts;
  facts.push_back({"Name", g_get_host_name()});
  if (g_autofree char* os = g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME)) {
    facts.push_back({"System", os});
  }
  struct utsname un {};
  if (uname(&un) == 0) facts.push_back({"Kernel", std::string(un.sysname) + " " + un.release});
  facts.push_back({"Processors", std::to_string(g_get_num_processors())});
  return facts;
}

// Open on something that is no file, such as Computer: the file manager gets
// the URI.
MenuCommand OpenInFileManager(const std::string& target) {
  const auto app = DefaultApplication("inode/directory");
  MenuCommand open = Command("open", "Open", [target](Invocation& inv) {
    const auto now = DefaultApplication("inode/directory");
    if (!now) return Fail(inv, E_FAIL, "No file manager is set to open folders.");
    return LaunchApplication(now->id, {target}, &inv.failure);
  });
  open.is_default = true;
  if (app) open.icon = app->icon;
  return DisabledUnless(std::move(open),
                        app ? std::string() : "No file manager is set to open folders.");
}

}  // namespace

std::vector<MenuCommand> PlaceCommands(const MenuSubject& s) {
  const std::string path = s.path;
  switch (s.kind) {
    case SubjectKind::kComputer:
      return {OpenInFileManager(kComputerUri), Separator(),
              PropertiesCommand(s.name, ComputerFacts)};
    case SubjectKind::kDesktop:
      return {OpenCommand(path, true), Separator(),
              PropertiesCommand(s.name, [path] { return FileFacts(path); })};
    case SubjectKind::kDrive:
    case SubjectKind::kNetworkMount:
      return {OpenCommand(path, true), Separator(),
              PropertiesCommand(s.name, [path] { return FileSystemFacts(path); })};
    case SubjectKind::kSettingsEntry: {
      MenuCommand open = Command("open", "Open", [path](Invocation& inv) {
        return LaunchDesktopFile(path, &inv.failure);
      });
      open.is_default = true;
      return {std::move(open)};
    }
    default:
      return {};
  }
}

}  // namespace shellns
