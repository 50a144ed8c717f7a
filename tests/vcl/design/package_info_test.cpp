// The package information record and the unit table's routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/packages.h"

namespace {

TPackageInfo Sample() {
  TPackageInfo info;
  info.Flags = pfPackageModule | pfDesignOnly;
  info.Requires = {"VCLX30", "vcl30"};
  info.Contains = {{ufMainUnit | ufPackageUnit, "NestoraPkg"}, {0, "Nestora"}};
  return info;
}

TEST(PackageInfoTest, ReadsBackWhatWasWritten) {
  const std::string bytes = WritePackageInfo(Sample());
  EXPECT_EQ(ReadPackageInfo(bytes), Sample());
  // An empty record must survive the round trip as well.
  EXPECT_EQ(ReadPackageInfo(WritePackageInfo({})), TPackageInfo{});
}

TEST(PackageInfoTest, ARecordCutShortOrRunningOnIsRefused) {
  const std::string bytes = WritePackageInfo(Sample());
  // Tries each shorter length from 0 up to one byte less than the whole, so a cut at any point in
  // the record is refused.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_THROW(ReadPackageInfo(std::string_view(bytes).substr(0, length)), EPackageError)
        << length;
  }
  EXPECT_THROW(ReadPackageInfo(bytes + "x"), EPackageError);
  // A count far beyond what the bytes can hold.
  std::string huge = bytes;
  // Changes the first and last of the four bytes at offset 4. Read low byte first, they make a
  // count of at least 0x7F0000FF, which must be refused and not used to reserve memory or read on.
  huge[4] = '\xFF';
  huge[7] = '\x7F';
  EXPECT_THROW(ReadPackageInfo(huge), EPackageError);
  TPackageInfo longName;
  // 256 is one more than a single byte can count. The name is refused on writing, not cut.
  longName.Requires = {std::string(256, 'a')};
  EXPECT_THROW(WritePackageInfo(longName), EPackageError);
}

// Shared by the unit routines, which are plain functions without captures; each test clears it
// first.
std::vector<std::string> calls;

void InitA() { calls.push_back("init A"); }
void FinitA() { calls.push_back("finit A"); }
void InitB() { calls.push_back("init B"); }
void FinitB() { calls.push_back("finit B"); }
void InitFails() { throw Exception("unit C cannot start"); }

TEST(PackageUnitsTest, UnitsStartInOrderAndEndInReverse) {
  calls.clear();
  // The middle unit has neither routine and is passed over in both directions.
  const TPackageUnitEntry units[] = {{InitA, FinitA}, {nullptr, nullptr}, {InitB, FinitB}};
  const TPackageInfoTable table = {3, units};
  PackageLoad(&table);
  PackageUnload(&table);
  EXPECT_EQ(calls, (std::vector<std::string>{"init A", "init B", "finit B", "finit A"}));
}

TEST(PackageUnitsTest, AUnitThatFailsToStartEndsTheOnesBeforeIt) {
  calls.clear();
  // The failing unit is given FinitA as its end routine, so that a wrong call would show up as an
  // extra "finit A" before "finit B". Only units that did start are ended.
  const TPackageUnitEntry units[] = {{InitA, FinitA}, {InitB, FinitB}, {InitFails, FinitA}};
  const TPackageInfoTable table = {3, units};
  EXPECT_THROW(PackageLoad(&table), Exception);
  EXPECT_EQ(calls, (std::vector<std::string>{"init A", "init B", "finit B", "finit A"}));
}

}  // namespace
