// A context menu as a table of commands: what each shows, its verb, and the
// action that carries it out. The folders describe their item (menu_subject.h);
// the builders of each kind of item turn that into such a table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shellapi/types.h"

namespace shellns {

// One run of a command.
struct Invocation {
  HWND owner = nullptr;  // where questions and errors are shown; none without
  bool no_ui = false;    // CMIC_MASK_FLAG_NO_UI: no error messages
  std::string failure;   // why the command failed, for the user
};

// Answers S_OK or a failure code with inv.failure set.
using CommandAction = std::function<HRESULT(Invocation& inv)>;

struct MenuCommand {
  std::string verb;  // empty for separators and submenus
  std::string caption;
  std::string icon;  // a freedesktop icon name, or empty
  bool is_default = false;
  bool separator = false;
  // Why the command cannot act on this item; empty when it can. A command
  // with a reason is shown disabled and refuses to run.
  std::string disabled;
  std::vector<MenuCommand> submenu;
  CommandAction action;
};

MenuCommand Separator();
MenuCommand Command(std::string verb, std::string caption, CommandAction action);
// A submenu; disabled, with the reason, when it holds nothing.
MenuCommand Submenu(std::string caption, std::vector<MenuCommand> items, std::string empty_reason);
// The command with the reason set when it is not empty.
MenuCommand DisabledUnless(MenuCommand command, std::string reason);

// Asks owner whether to go on, with No as the default answer. False without
// an owner window or window services: nothing is destroyed unasked.
bool Confirm(const Invocation& inv, const std::string& question, const std::string& caption);

// A failure code with its reason.
HRESULT Fail(Invocation& inv, HRESULT hr, std::string reason);
// errno as a failure, "what: strerror".
HRESULT FailErrno(Invocation& inv, int err, const std::string& what);

}  // namespace shellns
