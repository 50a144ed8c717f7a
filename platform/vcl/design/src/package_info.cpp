// The PACKAGEINFO record, the unit table's routines and the platform's
// lists a package refers to.
#include "vcl/packages.h"

const char* const DefaultUnitAliases = "WinTypes=Windows;WinProcs=Windows";

const std::vector<std::string>& RuntimePackages() {
  // The component library's two run-time packages: the base classes and
  // the controls.
  static const std::vector<std::string> packages = {"vcl30", "VCLX30"};
  return packages;
}

void PackageLoad(const TPackageInfoTable* table) {
  // Declared outside the try block so that the handler knows how far the loop came. If the Init at
  // index 2 raises, started is 2 and the handler runs the FInit of 1, then 0; the unit that raised
  // is not finalised.
  int started = 0;
  try {
    for (; started < table->UnitCount; ++started) {
      if (auto init = table->UnitInfo[started].Init) init();
    }
  } catch (...) {
    while (started-- > 0) {
      if (auto finit = table->UnitInfo[started].FInit) finit();
    }
    throw;
  }
}

void PackageUnload(const TPackageInfoTable* table) {
  // The test comes before the decrement takes effect in the body: a count of 3 visits 2, 1, 0, and
  // a count of 0 visits nothing.
  for (int i = table->UnitCount; i-- > 0;) {
    if (auto finit = table->UnitInfo[i].FInit) finit();
  }
}

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  // Shifting fixes the byte order whatever the host's: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutName(std::string& out, const std::string& name) {
  // The length is stored in one byte, so 255 is the longest name the record can hold.
  if (name.size() > 255) throw EPackageError("The unit or package name " + name + " is too long");
  out.push_back(static_cast<char>(name.size()));
  out += name;
}

class TReader {
 public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}
  std::uint8_t Byte() {
    Need(1);
    return static_cast<std::uint8_t>(FBytes[FPos++]);
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      // The cast to an unsigned byte comes first because a plain char may be signed: 0x80 would
      // otherwise spread ones over the higher bytes.
      value |= std::uint32_t{static_cast<std::uint8_t>(FBytes[FPos++])} << (8 * i);
    }
    return value;
  }
  std::string Name() {
    const std::size_t length = Byte();
    Need(length);
    std::string name(FBytes.substr(FPos, length));
    FPos += length;
    return name;
  }
  // A count of entries of at least minSize bytes each that fit what is left.
  std::uint32_t Count(std::size_t minSize) {
    const std::uint32_t count = U32();
    // Dividing what is left avoids the overflow that count * minSize could have. With 10 bytes
    // left and minSize 2, a count of 5 passes and 6 is refused, before the caller's loop starts
    // collecting entries.
    if (count > (FBytes.size() - FPos) / minSize) Bad();
    return count;
  }
  bool AtEnd() const { return FPos == FBytes.size(); }

 private:
  void Need(std::size_t n) {
    // FPos never passes the end, so this subtraction cannot wrap, whereas FPos + n might.
    if (FBytes.size() - FPos < n) Bad();
  }
  [[noreturn]] static void Bad() { throw EPackageError("The package information is damaged"); }

  std::string_view FBytes;
  std::size_t FPos = 0;
};

}  // namespace

std::string WritePackageInfo(const TPackageInfo& info) {
  std::string out;
  PutU32(out, info.Flags);
  PutU32(out, static_cast<std::uint32_t>(info.Requires.size()));
  for (const std::string& name : info.Requires) PutName(out, name);
  PutU32(out, static_cast<std::uint32_t>(info.Contains.size()));
  for (const TPackageUnit& unit : info.Contains) {
    out.push_back(static_cast<char>(unit.Flags));
    PutName(out, unit.Name);
  }
  return out;
}

TPackageInfo ReadPackageInfo(std::string_view bytes) {
  TReader reader(bytes);
  TPackageInfo info;
  info.Flags = reader.U32();
  for (std::uint32_t n = reader.Count(1); n > 0; --n) info.Requires.push_back(reader.Name());
  // The smallest unit is two bytes, its flags and a zero length; the smallest required name above
  // is the length byte alone.
  for (std::uint32_t n = reader.Count(2); n > 0; --n) {
    TPackageUnit unit;
    unit.Flags = reader.Byte();
    unit.Name = reader.Name();
    info.Contains.push_back(std::move(unit));
  }
  if (!reader.AtEnd()) throw EPackageError("The package information is damaged");
  return info;
}
