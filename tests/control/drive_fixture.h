// The control over a real folder: the fixture drive C: (fixture_drive.h),
// bare at the start of each test and emptied again at its end.
#pragma once

#include <string>

#include "fixture_drive.h"
#include "listing_fixture.h"

class DriveTest : public ListingTest {
 protected:
  DriveTest() { fixture_drive::Reset(); }
  void TearDown() override {
    ListingTest::TearDown();
    fixture_drive::Reset();
  }

  // Paths below C:'s root.
  std::string Host(const std::string& rel) const { return fixture_drive::Root() + "/" + rel; }
  void MakeDir(const std::string& rel) const { fixture_drive::MakeDir(rel); }
  void MakeFile(const std::string& rel) const { fixture_drive::MakeFile(rel); }
  void Remove(const std::string& rel) const { fixture_drive::Remove(rel); }

  // A control read from a form with a directory as its root.
  TNestora* DirControl(const std::string& rootDir, const std::string& options = "[TF_FOLDERS]") {
    return LoadedControl({{"RootUsePIDL", "False"}, {"RootDir", rootDir}, {"Options", options}});
  }
  // The same with root C:\.
  TNestora* DriveControl(const std::string& options) { return DirControl("C:\\", options); }
};
