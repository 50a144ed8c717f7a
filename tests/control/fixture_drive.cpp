#include "fixture_drive.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fixture_drive {
namespace {

namespace fs = std::filesystem;

std::string root;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/nestora-control-XXXXXX";
    tmp_ = mkdtemp(pattern);
    root = tmp_ + "/c";
    fs::create_directories(root + "/home/me");
    setenv("NESTORA_DRIVES", ("C:=" + root).c_str(), 1);
    setenv("HOME", (root + "/home/me").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override { fs::remove_all(tmp_); }

 private:
  std::string tmp_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

const std::string& Root() { return root; }

void MakeDir(const std::string& rel) { fs::create_directories(root + "/" + rel); }

void MakeFile(const std::string& rel) {
  fs::create_directories(fs::path(root + "/" + rel).parent_path());
  std::ofstream(root + "/" + rel) << "x";
}

}  // namespace fixture_drive
