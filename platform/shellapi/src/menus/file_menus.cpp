// Files and folders, and the commands other kinds share with them.
#include <sys/stat.h>

#include "menus/applications.h"
#include "menus/file_operations.h"
#include "menus/item_facts.h"
#include "menus/menu_builders.h"
#include "winapi/window_services.h"

namespace shellns {
namespace {

// The curly quotes set the name apart from the sentence around it. The result goes into a
// question, not a menu caption, so '&' stays single here.
std::string Quoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

// Menu texts mark a mnemonic with '&'; a name shows its own as "&&".
std::string MenuText(const std::string& name) {
  // Needed for captions made from names, such as those under Open With. "R&D" becomes "R&&D";
  // without the doubling the D would be taken as the mnemonic and the '&' would vanish from the
  // menu.
  std::string text;
  for (char c : name) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

// Removing an entry writes to the folder that holds it, so the parent's permissions count and the
// entry's own do not: for "/a/b.txt" this asks about "/a". An empty string means the change is
// possible, which is the form DisabledUnless expects.
std::string ChangeReason(const std::string& path) {
  return CanChangeEntries(ParentPath(path)) ? std::string()
                                            : "The folder " + ParentPath(path) +
                                                  " cannot be changed.";
}

MenuCommand TrashCommand(const std::string& path) {
  // The reason is worked out once, while the menu is built. The folder may change before the
  // command runs, so MoveToTrash still reports its own failure through inv.
  return DisabledUnless(Command("delete", "Move to Trash",
                                [path](Invocation& inv) {
                                  return MoveToTrash(path, &inv.failure);
                                }),
                        ChangeReason(path));
}

MenuCommand DeletePermanentlyCommand(const std::string& path, const std::string& name) {
  return DisabledUnless(
      Command("deletepermanently", "Delete Permanently",
              [path, name](Invocation& inv) {
                // Confirm also answers false when there is no owner window, so a caller without
                // one gets E_ABORT and nothing is removed.
                if (!Confirm(inv,
                             "Delete " + Quoted(name) +
                                 " permanently?\nIt cannot be restored from the Trash.",
                             "Delete Permanently")) {
                  return Fail(inv, E_ABORT, "Nothing was deleted.");
                }
                return RemoveTree(path, &inv.failure);
              }),
      ChangeReason(path));
}

}  // namespace

MenuCommand OpenCommand(const std::string& path, bool is_folder) {
  const std::string type = ContentTypeOf(path, is_folder);
  // This lookup serves the icon and the disabled state. The action asks again when it runs, so a
  // default that was changed or removed while the menu was open is respected.
  const auto app = DefaultApplication(type);
  MenuCommand open = Command("open", "Open", [path, type](Invocation& inv) {
    const auto now = DefaultApplication(type);
    if (!now) return Fail(inv, E_FAIL, "No application is set to open " + type + ".");
    return LaunchApplication(now->id, {path}, &inv.failure);
  });
  open.is_default = true;
  if (app) open.icon = app->icon;
  return DisabledUnless(std::move(open),
                        app ? std::string() : "No application is set to open " + type + ".");
}

MenuCommand OpenWithCommand(const std::string& path) {
  const std::string type = ContentTypeOf(path, false);
  std::vector<MenuCommand> apps;
  for (const Application& app : ApplicationsFor(type)) {
    // The id is copied into the action because app is a loop reference, while the action runs
    // after this function has returned. Having the id in the verb keeps the entries of the submenu
    // apart.
    MenuCommand item = Command("openwith:" + app.id, MenuText(app.name), [path, id = app.id](Invocation& inv) {
      return LaunchApplication(id, {path}, &inv.failure);
    });
    item.icon = app.icon;
    apps.push_back(std::move(item));
  }
  return Submenu("Open With", std::move(apps), "No application is registered for " + type + ".");
}

MenuCommand CopyLocationCommand(const std::string& path) {
  return Command("copylocation", "Copy Location", [path](Invocation& inv) {
    WindowServices* services = CurrentWindowServices();
    if (services == nullptr || !services->SetClipboardText(path)) {
      return Fail(inv, E_FAIL, "The clipboard cannot be reached.");
    }
    return S_OK;
  });
}

MenuCommand PropertiesCommand(const std::string& title,
                              std::function<std::vector<ItemFact>()> facts) {
  // The facts come from a callback that is called when the command runs, so building a menu reads
  // none of them and the dialog shows the state at that moment.
  return Command("properties", "Properties", [title, facts](Invocation& inv) {
    WindowServices* services = CurrentWindowServices();
    if (services == nullptr || inv.owner == nullptr) {
      return Fail(inv, E_FAIL, "There is no window to show the properties in.");
    }
    services->ShowProperties(inv.owner, title + " Properties", facts());
    return S_OK;
  });
}

namespace {

// What files and folders both end with: their location, their removal and
// their facts.
void AppendItemCommands(const MenuSubject& s, std::vector<MenuCommand>* commands) {
  // The lambda below captures this copy by value, because s belongs to the caller and may be gone
  // when the command runs.
  const std::string path = s.path;
  commands->push_back(CopyLocationCommand(path));
  commands->push_back(Separator());
  commands->push_back(TrashCommand(path));
  commands->push_back(DeletePermanentlyCommand(path, s.name));
  commands->push_back(Separator());
  commands->push_back(PropertiesCommand(s.name, [path] { return FileFacts(path); }));
}

}  // namespace

std::vector<MenuCommand> FileCommands(const MenuSubject& s) {
  std::vector<MenuCommand> commands{OpenCommand(s.path, false), OpenWithCommand(s.path),
                                    Separator()};
  AppendItemCommands(s, &commands);
  return commands;
}

std::vector<MenuCommand> FolderCommands(const MenuSubject& s) {
  const std::string path = s.path;
  const auto terminal = TerminalApplication();
  MenuCommand open_terminal =
      Command("terminal", "Open in Terminal", [path](Invocation& inv) {
        // Asked again as in OpenCommand, since the terminal found while building the menu may have
        // been uninstalled since.
        const auto now = TerminalApplication();
        if (!now) return Fail(inv, E_FAIL, "No terminal emulator is installed.");
        return LaunchApplicationIn(now->id, path, &inv.failure);
      });
  if (terminal) open_terminal.icon = terminal->icon;
  MenuCommand new_folder = Command("newfolder", "New Folder", [path](Invocation& inv) {
    // MakeNewFolder stores the path through this pointer without a null test, so a variable is
    // needed although the path is not used here.
    std::string made;
    return MakeNewFolder(path, &made, &inv.failure);
  });
  new_folder.icon = "folder-new";
  std::vector<MenuCommand> commands;
  commands.push_back(OpenCommand(path, true));
  commands.push_back(DisabledUnless(
      std::move(open_terminal), terminal ? std::string() : "No terminal emulator is installed."));
  commands.push_back(Separator());
  // This tests the folder itself, while the removal commands from AppendItemCommands test its
  // parent. A writable folder inside one that is not thus offers New Folder with Move to Trash
  // disabled.
  commands.push_back(DisabledUnless(
      std::move(new_folder),
      CanChangeEntries(path) ? std::string() : "The folder " + path + " cannot be changed."));
  commands.push_back(Separator());
  AppendItemCommands(s, &commands);
  return commands;
}

std::vector<MenuCommand> CommandsFor(const MenuSubject& s) {
  // There is no default case, so a compiler can warn when a new SubjectKind has no branch.
  // PlaceCommands switches on the kind again and returns an empty table for one it does not list,
  // so a new place needs a case in both.
  switch (s.kind) {
    case SubjectKind::kFile:
      return FileCommands(s);
    case SubjectKind::kFolder:
      return FolderCommands(s);
    case SubjectKind::kDrive:
    case SubjectKind::kComputer:
    case SubjectKind::kDesktop:
    case SubjectKind::kNetworkMount:
    case SubjectKind::kSettingsEntry:
      return PlaceCommands(s);
    case SubjectKind::kTrash:
      return TrashCommands(s);
    case SubjectKind::kTrashEntry:
      return TrashEntryCommands(s);
    case SubjectKind::kRecentEntry:
      return RecentCommands(s);
    case SubjectKind::kFavoriteEntry:
      return FavoriteCommands(s);
    case SubjectKind::kPrinter:
      return PrinterCommands(s);
  }
  // Reached only with a value outside the enumerators, as each of them returns above.
  return {};
}

}  // namespace shellns
