// What the package file offers the designer before anything runs: its
// exports, its unit table and its resources.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "elf_exports.h"
#include "package_fixture.h"
#include "vcl/packages.h"
#include "vcl/resources.h"

namespace {

// The sets must match exactly, so a C++ symbol that slips out of the library fails the test just
// as a missing entry point does.
TEST(PackageFileTest, ExportsTheEntryPointsAndRegisterOnly) {
  const std::set<std::string> expected = {"Initialize",
                                          "Finalize",
                                          "GetPackageInfoTable",
                                          "NestoraPkg.PackageLoad",
                                          "NestoraPkg.PackageUnload",
                                          "NestoraPkg.GetPackageInfoTable",
                                          "Nestora.Register"};
  EXPECT_EQ(ElfExports(PackageFile()), expected);
}

TEST(PackageFileTest, TheQualifiedNamesAreTheSameRoutines) {
  TRawPackage pkg(PackageFile());
  // Checked first because two missing names would compare equal as null pointers.
  EXPECT_NE(pkg.Symbol("Initialize"), nullptr);
  EXPECT_EQ(pkg.Symbol("NestoraPkg.PackageLoad"), pkg.Symbol("Initialize"));
  EXPECT_EQ(pkg.Symbol("NestoraPkg.PackageUnload"), pkg.Symbol("Finalize"));
  EXPECT_EQ(pkg.Symbol("NestoraPkg.GetPackageInfoTable"), pkg.Symbol("GetPackageInfoTable"));
}

TEST(PackageFileTest, TheUnitTableHoldsThirtyTwoUnitsWithNestoraLast) {
  TRawPackage pkg(PackageFile());
  auto* get = reinterpret_cast<const TPackageInfoTable* (*)()>(pkg.Symbol("GetPackageInfoTable"));
  ASSERT_NE(get, nullptr);
  const TPackageInfoTable* table = get();
  ASSERT_EQ(table->UnitCount, 32);
  // Runs over indices 0 to 30; the last unit, 31, is checked separately below.
  for (int i = 0; i + 1 < table->UnitCount; ++i) {
    EXPECT_EQ(table->UnitInfo[i].Init, nullptr) << i;
    EXPECT_EQ(table->UnitInfo[i].FInit, nullptr) << i;
  }
  EXPECT_NE(table->UnitInfo[31].Init, nullptr);
  EXPECT_NE(table->UnitInfo[31].FInit, nullptr);
  // The routine's address is traced back to its module, so an Init that was bound to code
  // elsewhere in the process would not pass.
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<void*>(table->UnitInfo[31].Init)), pkg.Instance());
}

TEST(PackageFileTest, PackageInformationMarksADesignOnlyPackage) {
  TRawPackage pkg(PackageFile());
  bool found = false;
  const TPackageInfo info =
      ReadPackageInfo(FindResource(pkg.Instance(), RT_RCDATA, "PACKAGEINFO", &found));
  ASSERT_TRUE(found);
  // The module type is a field of several bits and has to be masked and compared as a whole; the
  // two flags after it are tested singly.
  EXPECT_EQ(info.Flags & pfModuleTypeMask, pfPackageModule);
  EXPECT_TRUE(info.Flags & pfDesignOnly);
  EXPECT_FALSE(info.Flags & pfRunOnly);
  EXPECT_EQ(info.Requires, (std::vector<std::string>{"VCLX30", "vcl30"}));
  ASSERT_EQ(info.Contains.size(), 3u);
  EXPECT_EQ(info.Contains[0], (TPackageUnit{ufMainUnit | ufPackageUnit, "NestoraPkg"}));
  EXPECT_EQ(info.Contains[1], (TPackageUnit{0, "Nestora"}));
  // Only the name is fixed here, not the unit's flags.
  EXPECT_EQ(info.Contains[2].Name, "RtlStartup");
}

TEST(PackageFileTest, TheDescriptionIsUtf16WithItsZeroAndTheOptionsRepeatIt) {
  TRawPackage pkg(PackageFile());
  bool found = false;
  const std::string_view bytes = FindResource(pkg.Instance(), RT_RCDATA, "DESCRIPTION", &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(bytes.size() % 2, 0u);
  // Four bytes are the least that can hold one character and the closing zero.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string_view("\0\0", 2));
  std::u16string text;
  // Stops before the last pair, the closing zero. For 6 bytes, i takes the values 0 and 2, giving
  // two characters. The low byte comes first, and the casts to unsigned char keep bytes from 0x80
  // up from being sign-extended into the high half.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  const std::string description = Utf16ToUtf8(text);
  EXPECT_NE(description.find("TNestora"), std::string::npos);
  // The terminator was left out above, so a zero found here would be one inside the text.
  EXPECT_EQ(description.find('\0'), std::string::npos);

  const std::string options(FindResource(pkg.Instance(), RT_RCDATA, "PACKAGEOPTIONS", &found));
  ASSERT_TRUE(found);
  EXPECT_NE(options.find(description), std::string::npos);
  EXPECT_NE(options.find(DefaultUnitAliases), std::string::npos);
}

TEST(PackageFileTest, TheVersionBlockNamesThePackageAndNoPerson) {
  TRawPackage pkg(PackageFile());
  const TVersionInfo* info = FindVersionInfo(pkg.Instance());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TVersionInfo::Format(info->FileVersion), "1.0.0.0");
  EXPECT_EQ(TVersionInfo::Format(info->ProductVersion), "1.0.0.0");
  EXPECT_EQ(info->Language, 0x0407);
  EXPECT_EQ(info->CodePage, 1252);
  EXPECT_EQ(info->String("FileVersion"), "1.0.2.a");
  EXPECT_EQ(info->String("ProductVersion"), "1.0.0.0");
  EXPECT_EQ(info->String("ProductName"), "TNestora Component");
  EXPECT_EQ(info->String("InternalName"), "NestoraPkg");
  EXPECT_EQ(info->String("OriginalFilename"), "libNestoraPkg.so");
  EXPECT_NE(info->String("FileDescription").find("Design"), std::string::npos);
  for (const char* empty : {"CompanyName", "LegalTrademarks", "Comments"}) {
    EXPECT_EQ(info->String(empty), "") << empty;
  }
  EXPECT_EQ(info->String("LegalCopyright"), "Written by the Nestora developers");
  // The program's own block is another.
  EXPECT_NE(ProgramVersionInfo(), info);
}

// The palette picture, read as the designer reads it.
class PaletteBitmapTest : public ::testing::Test {
 protected:
  // pkg is declared before bmp and is therefore loaded before this body runs. EXPECT is used
  // because GoogleTest's ASSERT macros cannot be used in a constructor. The tests assert the size
  // of bmp before anything else, since the helpers below do not check their offsets.
  PaletteBitmapTest() {
    bool found = false;
    bmp = std::string(FindResource(pkg.Instance(), RT_BITMAP, "TNESTORA", &found));
    EXPECT_TRUE(found);
  }
  std::uint32_t U32(std::size_t at) const {
    std::uint32_t v = 0;
    // memcpy works at any alignment but takes the host's byte order, so the expected values hold
    // on a little-endian machine.
    std::memcpy(&v, bmp.data() + at, 4);
    return v;
  }
  std::uint16_t U16(std::size_t at) const {
    std::uint16_t v = 0;
    std::memcpy(&v, bmp.data() + at, 2);
    return v;
  }
  // The palette index at x, y counted from the top left.
  int Pixel(int x, int y) const {
    // The pixels follow the 40-byte header and 16 colours of 4 bytes. A row of 24 pixels at 4 bits
    // takes 12 bytes, and the bottom row comes first, so y = 23 starts at 104 and y = 0 at 380.
    // The even x is in the high half of its byte: Pixel(3, 22) is the low half of byte 117.
    const std::size_t row = 40 + 64 + static_cast<std::size_t>(23 - y) * 12;
    const auto byte = static_cast<unsigned char>(bmp[row + x / 2]);
    return x % 2 == 0 ? byte >> 4 : byte & 0xF;
  }

  TRawPackage pkg{PackageFile()};
  std::string bmp;
};

TEST_F(PaletteBitmapTest, IsAnUncompressedFourBitPictureOf24By24) {
  // 40 for the header, 64 for the colours and 288 for the pixels.
  ASSERT_EQ(bmp.size(), 392u);
  EXPECT_EQ(U32(0), 40u);  // header size
  EXPECT_EQ(U32(4), 24u);  // width
  EXPECT_EQ(U32(8), 24u);  // height, rows bottom-up
  EXPECT_EQ(U16(12), 1u);  // planes
  EXPECT_EQ(U16(14), 4u);  // bits per pixel
  EXPECT_EQ(U32(16), 0u);  // BI_RGB
  // 24 rows of 12 bytes; 12 is already a multiple of 4, so the rows need no padding.
  EXPECT_EQ(U32(20), 288u);
  // The standard 16 colours, blue, green, red and a zero each.
  constexpr std::array<std::uint32_t, 16> standard = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // Read as one little-endian number, an entry becomes 0x00RRGGBB: the bytes 00 00 80 00 at index
  // 1 give 0x800000, a dark red.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(U32(40 + 4 * i), standard[i]) << i;
}

TEST_F(PaletteBitmapTest, AWhiteSunkenBoxWithADriveAndThreeYellowFoldersOnMagenta) {
  ASSERT_EQ(bmp.size(), 392u);
  // Indices into the colour table checked in the test above, where 0xB, for instance, is 0xFFFF00.
  constexpr int Black = 0x0, Grey = 0x8, Yellow = 0xB, Magenta = 0xD, White = 0xF;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      if (x < 2 || y < 2 || x > 21 || y > 21) {
        EXPECT_EQ(Pixel(x, y), Magenta) << x << "," << y;
      }
    }
  }
  // The black edges cover 2 to 20 and the grey ones 3 to 21. The corners (21, 2) and (2, 21),
  // where black meets grey, are left unchecked.
  for (int i = 2; i < 21; ++i) {
    EXPECT_EQ(Pixel(i, 2), Black) << "top " << i;
    EXPECT_EQ(Pixel(2, i), Black) << "left " << i;
    EXPECT_EQ(Pixel(i + 1, 21), Grey) << "bottom " << i;
    EXPECT_EQ(Pixel(21, i + 1), Grey) << "right " << i;
  }
  EXPECT_EQ(Pixel(20, 20), White);
  EXPECT_EQ(Pixel(3, 3), White);
  // Three separate runs of yellow down the folder column.
  int folders = 0;
  for (int y = 3; y < 21; ++y) {
    // Counts a run at its topmost pixel, where the one above is not yellow: yellow at y = 5, 6 and
    // 7 counts once, at 5. Starting at 3 keeps y - 1 inside the box.
    if (Pixel(12, y) == Yellow && Pixel(12, y - 1) != Yellow) ++folders;
  }
  EXPECT_EQ(folders, 3);
}

}  // namespace
