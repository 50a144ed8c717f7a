// Printers under Computer: the destinations of the print server.
#include <cstdlib>

#include "items/natural_compare.h"
#include "virtual/source_folder.h"
#include "virtual/sources/printer_source.h"
#include "virtual/special_items.h"

namespace shellns {
namespace {

// Computer's parsing name, a backslash and this folder's own, because Printers lies below
// Computer. EntryName adds the printer as a third part.
constexpr const char* kPrintersParsingName =
    "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{2227A280-3AEA-1069-A2DE-08002B30309D}";

// A printer has no host path, so its full name serves as key, shown name and parsing name. Entries
// are not folders: their attributes are 0 and no BindEntry is given.
class PrintersFolder final : public SourceFolder<PrinterEntry> {
 public:
  PrintersFolder() : SourceFolder(kPrinterEntryItem) {}

 protected:
  // The server the settings name; the same process may be pointed at another.
  std::string SourceKey() const override {
    const char* server = std::getenv("CUPS_SERVER");
    // An unset variable and an empty one give the same key.
    return server != nullptr ? server : "";
  }
  std::vector<PrinterEntry> ReadSource() override { return ReadPrinters(); }
  std::string_view KeyOf(const PrinterEntry& printer) const override { return printer.full_name; }
  bool IsFolder(const PrinterEntry&) const override { return false; }
  HRESULT EntrySubject(const PrinterEntry& printer, MenuSubject* subject) override {
    subject->kind = SubjectKind::kPrinter;
    subject->key = printer.full_name;
    subject->location = printer.location;
    subject->description = printer.info;
    subject->is_default = printer.is_default;
    return S_OK;
  }

  std::string EntryName(const PrinterEntry& printer, SHGDNF flags) override {
    const bool parsing = (flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) != 0;
    // A printer "office" is plain "office" for display or within the folder; a full parsing name
    // puts the folder's parsing name and a backslash before it.
    if (!parsing || (flags & SHGDN_INFOLDER)) return printer.full_name;
    return std::string(kPrintersParsingName) + "\\" + printer.full_name;
  }
  SFGAOF EntryAttributes(const PrinterEntry&) override { return 0; }
  const char* EntryIcon(const PrinterEntry&, bool) override { return "printer"; }

  // The default destination first, then by name.
  int CompareEntries(LPARAM, const PrinterEntry* a, const PrinterEntry* b) override {
    if (a == nullptr || b == nullptr) return Order(a == nullptr, b == nullptr);
    // The flags are negated because false sorts before true: the default printer compares as 0
    // against 1 and comes first.
    int order = Order(!a->is_default, !b->is_default);
    if (order == 0) order = NaturalCompare(a->name, b->name);
    // The instance decides only between destinations of the same name.
    return order != 0 ? order : NaturalCompare(a->instance, b->instance);
  }
};

}  // namespace

const SpecialItem& PrintersItem() {
  static const FixedSpecialItem row({kPrintersItem, "Printers", kPrintersParsingName, "printer"},
                                    NewFolder<PrintersFolder>);
  return row;
}

}  // namespace shellns
