// The print destinations of the CUPS server the user's settings name.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace shellns {

struct PrinterEntry {
  std::string name;
  std::string instance;  // empty for the destination itself
  bool is_default;
  std::string info;  // the server's description, may be empty
  std::string location;
  std::string full_name;  // name, or "name/instance" for an instance
};

// How long a listing may wait for the server, connection included.
inline constexpr std::chrono::milliseconds kPrinterServerBudget{1000};

// Empty when no server answers within kPrinterServerBudget.
std::vector<PrinterEntry> ReadPrinters();

}  // namespace shellns
