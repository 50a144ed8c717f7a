// The control over a real folder: drive C: pinned to a fresh temporary
// folder (and the home folder inside it) for the length of a test.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "drive_map.h"
#include "listing_fixture.h"

class DriveTest : public ListingTest {
 protected:
  DriveTest() {
    char pattern[] = "/tmp/nestora-control-XXXXXX";
    tmp_ = mkdtemp(pattern);
    std::filesystem::create_directories(tmp_ + "/c/home/me");
    Save("NESTORA_DRIVES", "C:=" + tmp_ + "/c");
    Save("HOME", tmp_ + "/c/home/me");
    shellns::ReloadDriveMap();
  }
  ~DriveTest() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    shellns::ReloadDriveMap();
    std::filesystem::remove_all(tmp_);
  }

  // Paths below C:'s root.
  std::string Host(const std::string& rel) const { return tmp_ + "/c/" + rel; }
  void MakeDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }
  void MakeFile(const std::string& rel) const { std::ofstream(Host(rel)) << "x"; }
  void Remove(const std::string& rel) const { std::filesystem::remove_all(Host(rel)); }

  // A control read with root C:\ and these options.
  TNestora* DriveControl(const std::string& options) {
    return LoadedControl({{"RootUsePIDL", "False"}, {"RootDir", "C:\\"}, {"Options", options}});
  }

 private:
  void Save(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  std::string tmp_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
