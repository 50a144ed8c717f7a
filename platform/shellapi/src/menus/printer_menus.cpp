// Printers: the default destination and a destination's facts, through
// libcups. Without a print server both fail with the reason and change
// nothing.
#include <cups/cups.h>

#include "menus/menu_builders.h"
#include "virtual/sources/printer_source.h"

namespace shellns {
namespace {

// Returning null tells CUPS to give up authenticating, so a server that wants a password makes the
// request fail instead of prompting on a terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// CUPS keeps the password callback per thread, so it is set again before each connect. The budget,
// in milliseconds, bounds the wait for a server that does not respond. The caller owns the result
// and must close it with httpClose; null means no connection.
http_t* ConnectServer() {
  cupsSetPasswordCB2(NoPassword, nullptr);
  return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                      static_cast<int>(kPrinterServerBudget.count()), nullptr);
}

std::string NoServer() { return std::string("The print server ") + cupsServer() + " does not answer."; }

// "name" or "name/instance".
void SplitName(const std::string& full, std::string* name, std::string* instance) {
  // "office/draft" gives "office" and "draft". Without a slash, find returns npos and the first
  // substr takes the whole text.
  const std::size_t slash = full.find('/');
  *name = full.substr(0, slash);
  *instance = slash == std::string::npos ? "" : full.substr(slash + 1);
}

HRESULT SetDefaultPrinter(const std::string& full, std::string* failure) {
  http_t* http = ConnectServer();
  if (http == nullptr) {
    *failure = NoServer();
    return E_FAIL;
  }
  std::string name, instance;
  SplitName(full, &name, &instance);
  cups_dest_t* dests = nullptr;
  // The whole list is fetched, not just one printer, because cupsSetDests2 below saves the list it
  // is given.
  const int count = cupsGetDests2(http, &dests);
  // A null instance asks for the printer itself. The result points into dests, so it needs no
  // freeing of its own.
  cups_dest_t* chosen =
      cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests);
  HRESULT hr = S_OK;
  if (chosen == nullptr) {
    *failure = "The printer " + full + " is not known to the print server.";
    hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  } else {
    // Comparing addresses marks exactly one entry and clears the flag on the former default.
    for (int i = 0; i < count; ++i) dests[i].is_default = &dests[i] == chosen;
    if (cupsSetDests2(http, count, dests) != 0) {
      *failure = std::string("The default printer cannot be saved: ") + cupsLastErrorString();
      hr = E_FAIL;
    }
  }
  // Both outcomes come through here; chosen dies with the list.
  cupsFreeDests(count, dests);
  httpClose(http);
  return hr;
}

// CUPS hands option values over as text, so the state is compared as a string. A missing option
// (null) becomes "unknown".
std::string StateText(const char* state) {
  const std::string s = state != nullptr ? state : "";
  if (s == "3") return "idle";
  if (s == "4") return "printing";
  if (s == "5") return "stopped";
  return "unknown";
}

std::vector<ItemFact> PrinterFacts(const MenuSubject& s) {
  std::vector<ItemFact> facts = {{"Name", s.key}};
  if (!s.description.empty()) facts.push_back({"Description", s.description});
  if (!s.location.empty()) facts.push_back({"Location", s.location});
  http_t* http = ConnectServer();
  if (http == nullptr) {
    // The facts taken from the subject are kept; only the state tells of the failure.
    facts.push_back({"State", "the print server does not answer"});
    return facts;
  }
  std::string name, instance;
  SplitName(s.key, &name, &instance);
  // This dest is a separate allocation, released below with a count of 1.
  if (cups_dest_t* dest = cupsGetNamedDest(http, name.c_str(),
                                           instance.empty() ? nullptr : instance.c_str())) {
    facts.push_back({"State", StateText(cupsGetOption("printer-state", dest->num_options,
                                                      dest->options))});
    if (const char* model =
            cupsGetOption("printer-make-and-model", dest->num_options, dest->options)) {
      facts.push_back({"Model", model});
    }
    // cupsGetOption returns pointers into dest, so it is freed only after both options have been
    // read.
    cupsFreeDests(1, dest);
  } else {
    facts.push_back({"State", "not known to the print server"});
  }
  httpClose(http);
  // Taken from the subject, not from the server just asked.
  facts.push_back({"Default", s.is_default ? "yes" : "no"});
  return facts;
}

}  // namespace

std::vector<MenuCommand> PrinterCommands(const MenuSubject& s) {
  // The command runs after this function has returned, so it captures its own copy of the key.
  const std::string key = s.key;
  MenuCommand set_default =
      Command("setdefault", "Set as Default Printer", [key](Invocation& inv) {
        return SetDefaultPrinter(key, &inv.failure);
      });
  set_default.icon = "printer";
  return {DisabledUnless(std::move(set_default),
                         s.is_default ? "It is the default printer already." : ""),
          Separator(), PropertiesCommand(s.name, [s] { return PrinterFacts(s); })};
}

}  // namespace shellns
