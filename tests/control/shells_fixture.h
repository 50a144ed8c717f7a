// Tests run on both namespaces: the real one over the fixture drive, and the
// in-memory one with the same folders below a drive item whose path is C:\.
// Paths are normalized against the fixture drive whichever namespace
// answers, so MakeDir and MakeFile make the folders there in both runs and
// mirror them in memory in the memory run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "drive_fixture.h"

enum class Shell { kFixtureDrive, kMemory };
inline void PrintTo(Shell shell, std::ostream* os) {
  *os << (shell == Shell::kMemory ? "memory" : "fixture drive");
}

class ShellsTest : public DriveTest, public ::testing::WithParamInterface<Shell> {
 protected:
  void SetUp() override {
    if (GetParam() != Shell::kMemory) return;
    drive_ = UseMemoryNamespace().Root().AddFolder("Computer").AddFolder("Local Disk (C:)");
    drive_.SetPath("C:\\");
  }

  // Paths below C:'s root, written with "/".
  void MakeDir(const std::string& rel) {
    DriveTest::MakeDir(rel);
    if (GetParam() == Shell::kMemory) Mirror(rel, true, 0);
  }
  void MakeFile(const std::string& rel, std::uint64_t size = 0) {
    DriveTest::MakeFile(rel);
    if (GetParam() == Shell::kMemory) Mirror(rel, false, size);
  }

 private:
  // The item at rel in memory, with the folders above it; a name with a
  // leading dot is hidden, as on the drive.
  void Mirror(const std::string& rel, bool folder, std::uint64_t size) {
    MemoryNode node = drive_;
    for (std::size_t start = 0; start <= rel.size();) {
      const std::size_t end = std::min(rel.find('/', start), rel.size());
      const std::string name = rel.substr(start, end - start);
      const bool last = end == rel.size();
      start = end + 1;
      MemoryNode next{nullptr, nullptr};
      for (const MemoryNode& child : node.Children()) {
        if (child.Name() == name) next = child;
      }
      if (!next.Exists()) {
        next = last && !folder ? node.AddFile(name, size) : node.AddFolder(name);
        if (name.starts_with('.')) next.SetHidden();
      }
      node = next;
    }
  }

  MemoryNode drive_{nullptr, nullptr};
};

inline std::string ShellName(const ::testing::TestParamInfo<Shell>& shell) {
  return shell.param == Shell::kMemory ? "Memory" : "FixtureDrive";
}

// INSTANTIATE_TEST_SUITE_P(Shells, SomeTest, kBothShells, ShellName);
inline const auto kBothShells = ::testing::Values(Shell::kFixtureDrive, Shell::kMemory);
