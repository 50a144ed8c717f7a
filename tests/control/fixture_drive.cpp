/*
 * Keeps one temporary folder as drive C: for the whole test program, made and announced through
 * environment variables before the first test and deleted after the last; the path helpers need it
 * to exist, so they work only in between.
 */
#include "fixture_drive.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "temp_dir.h"

namespace fixture_drive {
namespace {

std::optional<TempDir> dir;
std::string root;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir.emplace("nestora-control");
    root = dir->Path("c");
    Reset();
    setenv("NESTORA_DRIVES", ("C:=" + root).c_str(), 1);
    setenv("HOME", (root + "/home/me").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  void TearDown() override { dir.reset(); }
};

// Registered during static initialization, before the tests run; googletest takes ownership of the
// object.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

const std::string& Root() { return root; }

void MakeDir(const std::string& rel) { dir->MakeDir("c/" + rel); }

void MakeFile(const std::string& rel) { dir->MakeFile("c/" + rel); }

void Remove(const std::string& rel) { dir->Remove("c/" + rel); }

void Reset() {
  // Makes sure the folder exists before it is emptied.
  dir->MakeDir("c");
  dir->Empty("c");
  MakeDir("home/me");
}

}  // namespace fixture_drive
