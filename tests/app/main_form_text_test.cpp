// The program's resources: the main form's stored layout, which reads and
// round-trips through the writer, the icon and the version block.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "main_form.h"
#include "shellapi/shell.h"
#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/headless.h"
#include "vcl/properties.h"
#include "vcl/resources.h"

namespace {

class MainFormTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    RegisterMainFormClasses();
    // Counted after the classes are registered, so that only what a test itself allocates is
    // compared. The forms are locals of the test bodies and are gone before TearDown runs.
    liveBlocks = ShellMallocLiveBlocks();
  }
  void TearDown() override { EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks); }

  std::size_t liveBlocks = 0;
};

TEST_F(MainFormTextTest, TheLayoutReadsAndRoundTripsThroughTheWriter) {
  bool found = false;
  const std::string_view layout = FindResource(RT_RCDATA, "TFORM1", &found);
  ASSERT_TRUE(found);
  // CreateNew makes the form without loading its layout, so everything in it afterwards comes from
  // the text read below.
  TForm1 form(nullptr, TForm1::CreateNew{});
  ASSERT_NO_THROW(ReadComponentText(form, layout));
  const std::string written = WriteComponentText(form);

  TForm1 copy(nullptr, TForm1::CreateNew{});
  ReadComponentText(copy, written);
  // The comparison is between two written texts, not with the resource itself, whose formatting
  // may differ from the writer's.
  EXPECT_EQ(WriteComponentText(copy), written);
  // The stored settings that differ from the control's own start survive.
  EXPECT_NE(written.find("    FileMask = '*.exe;*.txt;*.zzz'\n"), std::string::npos) << written;
  // The indentation and line end are part of the search, so only a complete property line matches.
  EXPECT_NE(written.find("    DragMode = dmAutomatic\n"), std::string::npos);
  EXPECT_NE(written.find("    PopupMenu = PopupMenu1\n"), std::string::npos);
  EXPECT_EQ(copy.ComponentCount(), form.ComponentCount());
}

TEST_F(MainFormTextTest, AControlIsWrittenWithoutAboutWhateverItHolds) {
  // Both values are tried, so leaving out a property merely because it holds its default would not
  // be enough to pass.
  for (bool about : {false, true}) {
    SCOPED_TRACE(about);
    TForm1 form(nullptr, TForm1::CreateNew{});
    // The form passed as owner deletes the tree, so there is no delete here.
    auto* tree = new TNestora(&form);
    tree->SetName("Nestora1");
    tree->SetParent(&form);
    SetPropValue(*tree, "About", about);
    ASSERT_EQ(tree->About(), about);
    const std::string written = WriteComponentText(form);
    EXPECT_NE(written.find("object Nestora1: TNestora"), std::string::npos);
    EXPECT_EQ(written.find("About"), std::string::npos) << written;
  }
}

TEST(ProgramResources, TheMainIconIs32By32In16ColoursAtMost) {
  bool found = false;
  std::istringstream icon(std::string(FindResource(RT_ICON, "MAINICON", &found)));
  ASSERT_TRUE(found);
  // The XPM's values line: width, height, colours, characters per pixel.
  std::string line;
  // Skips the XPM's opening lines up to the first quoted one. If there is none, the scan below
  // does not find four numbers and the test stops.
  while (std::getline(icon, line) && (line.empty() || line[0] != '"')) {
  }
  int width = 0, height = 0, colours = 0, chars = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "\"%d %d %d %d", &width, &height, &colours, &chars), 4);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_LE(colours, 16);
}

TEST(ProgramResources, TheVersionBlockNamesTheProduct) {
  const TVersionInfo* info = ProgramVersionInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TVersionInfo::Format(info->FileVersion), "1.1.0.12");
  EXPECT_EQ(TVersionInfo::Format(info->ProductVersion), "1.0.0.0");
  EXPECT_EQ(info->Language, 0x0407);
  EXPECT_EQ(info->CodePage, 1252);
  for (const auto& [field, value] : info->Strings) {
    if (field == "ProductName") {
      EXPECT_EQ(value, "TNestora Test-Utility");
    } else if (field != "FileVersion" && field != "ProductVersion") {
      // Every other string must be present but blank; the two version strings are passed over, as
      // the numeric fields were checked above.
      EXPECT_EQ(value, "") << field;
    }
  }
}

TEST(ProgramResources, AFormWithoutALayoutIsNotFound) {
  InstallHeadless();
  // A plain TForm has no layout among the resources, and loading it must throw instead of quietly
  // leaving an empty form.
  TForm form(nullptr);
  EXPECT_THROW(ReadComponentResource(form), EResNotFound);
}

}  // namespace
