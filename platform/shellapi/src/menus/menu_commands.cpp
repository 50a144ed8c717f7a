/*
 * Builds the entries of a command table and reports how a command went. The helpers return
 * commands by value, so calls can nest, as in DisabledUnless(Command(...), reason). Confirm puts a
 * question to the user, while Fail and FailErrno store the reason in the Invocation and hand back
 * the code, so an action can end in a single return.
 */
#include "menus/menu_commands.h"

#include <cstring>

#include "fs/fs_errors.h"
#include "winapi/window_services.h"

namespace shellns {

MenuCommand Separator() {
  MenuCommand command;
  command.separator = true;
  return command;
}

MenuCommand Command(std::string verb, std::string caption, CommandAction action) {
  MenuCommand command;
  command.verb = std::move(verb);
  command.caption = std::move(caption);
  command.action = std::move(action);
  return command;
}

MenuCommand Submenu(std::string caption, std::vector<MenuCommand> items, std::string empty_reason) {
  MenuCommand command;
  command.caption = std::move(caption);
  if (items.empty()) command.disabled = std::move(empty_reason);
  command.submenu = std::move(items);
  return command;
}

MenuCommand DisabledUnless(MenuCommand command, std::string reason) {
  // An empty reason leaves one that was set earlier in place, so nested calls do not enable a
  // command again.
  if (!reason.empty()) command.disabled = std::move(reason);
  return command;
}

bool Confirm(const Invocation& inv, const std::string& question, const std::string& caption) {
  WindowServices* services = CurrentWindowServices();
  if (inv.owner == nullptr || services == nullptr) return false;
  return services->MessageBox(inv.owner, question, caption,
                              MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

HRESULT Fail(Invocation& inv, HRESULT hr, std::string reason) {
  inv.failure = std::move(reason);
  return hr;
}

HRESULT FailErrno(Invocation& inv, int err, const std::string& what) {
  inv.failure = what + ": " + std::strerror(err);
  return HResultFromErrno(err);
}

}  // namespace shellns
