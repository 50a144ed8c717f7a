#include "virtual/sources/printer_source.h"

#include <cups/cups.h>

#include <future>
#include <memory>
#include <thread>

namespace shellns {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting request looks at the clock.
constexpr double kWaitSliceSeconds = 0.1;

// Asked by libcups each time a wait slice passes: keep waiting while the
// budget lasts.
int KeepWaiting(http_t*, void* deadline) {
  return Clock::now() < *static_cast<const Clock::time_point*>(deadline) ? 1 : 0;
}

// A listing never asks the user for a password.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

std::string OptionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value != nullptr ? value : "";
}

std::vector<PrinterEntry> QueryServer(Clock::time_point deadline) {
  std::vector<PrinterEntry> printers;
  cupsSetPasswordCB2(NoPassword, nullptr);
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              static_cast<int>(kPrinterServerBudget.count()), nullptr);
  if (http == nullptr) return printers;
  httpSetTimeout(http, kWaitSliceSeconds, KeepWaiting, &deadline);
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    if (dest.name == nullptr) continue;
    PrinterEntry& printer = printers.emplace_back(PrinterEntry{
        dest.name, dest.instance != nullptr ? dest.instance : "", dest.is_default != 0,
        OptionOf(dest, "printer-info"), OptionOf(dest, "printer-location"), dest.name});
    if (!printer.instance.empty()) printer.full_name += "/" + printer.instance;
  }
  cupsFreeDests(count, dests);
  httpClose(http);
  return printers;
}

}  // namespace

// libcups waits a fixed second for each request's first answer and sends
// more than one request, so its own timeouts cannot keep the budget. The
// query runs on a thread of its own; when the budget is spent the listing
// goes on without it, and the thread ends on its own deadline soon after.
// The thread touches only libcups and its own copy of the answer, which
// the promise hands over.
std::vector<PrinterEntry> ReadPrinters() {
  const Clock::time_point deadline = Clock::now() + kPrinterServerBudget;
  auto answer = std::make_shared<std::promise<std::vector<PrinterEntry>>>();
  std::future<std::vector<PrinterEntry>> printers = answer->get_future();
  std::thread([answer, deadline] { answer->set_value(QueryServer(deadline)); }).detach();
  if (printers.wait_until(deadline) != std::future_status::ready) return {};
  return printers.get();
}

}  // namespace shellns
