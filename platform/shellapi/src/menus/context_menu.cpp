// The context-menu object over a table of commands. Identifiers are the
// commands' offsets in the table's order (submenus walked in place), added
// to the first identifier the caller gives; separators and submenus take none.
#include <cstring>
#include <string_view>

#include "menus/menu_builders.h"
#include "menus/menu_commands.h"
#include "menus/menu_subject.h"
#include "shellapi/interfaces.h"
#include "winapi/menu.h"
#include "winapi/window_services.h"

namespace shellns {
namespace {

// The constructor flattens the command table into flat_, and Fill numbers the same table while
// inserting it. Both must walk it in the same order and pass over the same entries, because an
// identifier less idCmdFirst is an index into flat_. For Open, a separator, a submenu of A and B,
// then Delete, the offsets are 0, 1, 2 and 3.
class ContextMenu final : public ComObject<IContextMenu> {
 public:
  explicit ContextMenu(std::vector<MenuCommand> commands) : commands_(std::move(commands)) {
    // Must index the member, not the parameter: flat_ keeps pointers to the elements, and the
    // parameter has been moved from.
    Index(commands_);
  }

  HRESULT QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                           UINT) override {
    if (GetMenuItemCount(hmenu) < 0) return E_INVALIDARG;
    UINT used = 0;
    UINT next = 0;
    Fill(hmenu, indexMenu, commands_, idCmdFirst, idCmdLast, &next, &used);
    return static_cast<HRESULT>(used & 0xFFFF);  // success, the identifiers used
  }

  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* pici) override {
    if (pici == nullptr) return E_INVALIDARG;
    const MenuCommand* command = nullptr;
    // A verb is either a small integer posing as a pointer, which is the offset, or a real string
    // to look up.
    if (IS_INTRESOURCE(pici->lpVerb)) {
      const auto offset = reinterpret_cast<std::uintptr_t>(pici->lpVerb);
      if (offset < flat_.size()) command = flat_[offset];
    } else {
      const std::string_view verb = pici->lpVerb;
      for (const MenuCommand* c : flat_) {
        if (c->verb == verb) command = c;
      }
    }
    if (command == nullptr) return E_INVALIDARG;
    Invocation inv;
    inv.owner = pici->hwnd;
    inv.no_ui = (pici->fMask & CMIC_MASK_FLAG_NO_UI) != 0;
    // The disabled text doubles as the reason. It is tested here as well as in Fill, since a
    // caller can invoke a verb without going through the greyed menu item.
    HRESULT hr = command->disabled.empty() ? command->action(inv)
                                           : Fail(inv, E_ACCESSDENIED, command->disabled);
    if (FAILED(hr)) Report(inv, *command, hr);
    return hr;
  }

  HRESULT GetCommandString(std::uintptr_t idCmd, UINT uType, UINT*, char* pszName,
                           UINT cchMax) override {
    if (idCmd >= flat_.size()) return E_INVALIDARG;
    const MenuCommand& command = *flat_[idCmd];
    std::string text;
    if (uType == GCS_VERBA) {
      text = command.verb;
    } else if (uType == GCS_HELPTEXTA) {
      text = command.disabled.empty() ? command.caption : command.disabled;
    } else {
      return E_INVALIDARG;
    }
    if (pszName == nullptr || cchMax == 0) return E_INVALIDARG;
    // Text that does not fit is cut but still terminated: "open" with cchMax 4 leaves "ope" and
    // answers E_INVALIDARG.
    const std::size_t n = std::min<std::size_t>(text.size(), cchMax - 1);
    std::memcpy(pszName, text.data(), n);
    pszName[n] = '\0';
    return n == text.size() ? S_OK : E_INVALIDARG;
  }

 private:
  void Index(const std::vector<MenuCommand>& commands) {
    for (const MenuCommand& c : commands) {
      if (c.separator) continue;
      if (!c.submenu.empty() || c.verb.empty()) {
        Index(c.submenu);
      } else {
        flat_.push_back(&c);
      }
    }
  }

  // Inserts the commands whose identifiers fit the range; *next counts the
  // offsets in the table's order, *used the largest offset used plus one.
  static int Fill(HMENU menu, UINT position, const std::vector<MenuCommand>& commands,
                  UINT first, UINT last, UINT* next, UINT* used) {
    int inserted = 0;
    // A separator waits until another item follows it, so none comes first or last and
    // neighbouring ones merge into one.
    bool pending_separator = false;
    for (const MenuCommand& c : commands) {
      if (c.separator) {
        pending_separator = inserted > 0;
        continue;
      }
      const auto insert = [&](UINT flags, std::uintptr_t id) {
        if (pending_separator) {
          InsertMenuA(menu, position++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
          ++inserted;
          pending_separator = false;
        }
        if (!c.disabled.empty()) flags |= MF_GRAYED;
        if (c.is_default) flags |= MF_DEFAULT;
        InsertMenuA(menu, position, MF_BYPOSITION | flags, id, c.caption.c_str());
        if (!c.icon.empty()) SetMenuItemIconName(menu, position, MF_BYPOSITION, c.icon.c_str());
        ++position;
        ++inserted;
      };
      if (!c.submenu.empty() || c.verb.empty()) {
        HMENU sub = CreatePopupMenu();
        // Filled before it is inserted, so that a submenu left empty can be dropped, unless it is
        // disabled and should show greyed. Sharing next carries the numbering on through the
        // submenu.
        if (Fill(sub, 0, c.submenu, first, last, next, used) > 0 || !c.disabled.empty()) {
          insert(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub));
        } else {
          DestroyMenu(sub);
        }
        continue;
      }
      // Counted before the range check: a command that does not fit still uses up its offset,
      // which keeps later ones in step with flat_.
      const UINT offset = (*next)++;
      // The second test catches wrap-around: 0xFFFFFFFE plus 3 gives 1, which would pass the
      // first.
      if (first + offset > last || first + offset < first) continue;
      insert(MF_STRING, first + offset);
      *used = offset + 1;
    }
    return inserted;
  }

  // With an owner window and without CMIC_MASK_FLAG_NO_UI, says why.
  static void Report(const Invocation& inv, const MenuCommand& command, HRESULT hr) {
    WindowServices* services = CurrentWindowServices();
    // E_ABORT stays silent, as an operation that was called off is no failure to explain.
    if (inv.no_ui || inv.owner == nullptr || services == nullptr || hr == E_ABORT) return;
    const std::string text = inv.failure.empty() ? "The command failed." : inv.failure;
    services->MessageBox(inv.owner, text, command.caption, MB_OK | MB_ICONERROR);
  }

  // Const because any change to the vector could leave the pointers in flat_ dangling.
  const std::vector<MenuCommand> commands_;
  std::vector<const MenuCommand*> flat_;  // by offset
};

}  // namespace

HRESULT CreateContextMenu(MenuSubject subject, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  std::vector<MenuCommand> commands = CommandsFor(subject);
  if (commands.empty()) return E_NOTIMPL;
  auto* menu = new ContextMenu(std::move(commands));
  const HRESULT hr = menu->QueryInterface(riid, ppv);
  // Drops this function's own reference. The caller keeps the one QueryInterface added; if riid
  // was refused, the menu is destroyed here.
  menu->Release();
  return hr;
}

}  // namespace shellns
