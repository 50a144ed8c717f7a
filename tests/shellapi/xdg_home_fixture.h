// A temporary machine (see shell_fixture.h) whose shared data folders and
// session runtime folder lie inside it too, for the desktop's sources.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "shell_fixture.h"

class XdgHomeFixture : public ShellFixture {
 protected:
  XdgHomeFixture() {
    SetEnv("XDG_DATA_DIRS", tmp_ + "/usr/local/share:" + tmp_ + "/usr/share");
    SetEnv("XDG_RUNTIME_DIR", RuntimeDir());
    std::filesystem::create_directories(RuntimeDir());
  }

  // Writes a file at an absolute path, making its folders.
  static void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static void MakeDirAt(const std::string& path) { std::filesystem::create_directories(path); }

  // Outside C:'s root, so that the file-system folders do not see it.
  const std::string& Root() const { return tmp_; }
  std::string DataHome() const { return home_ + "/.local/share"; }
  std::string ConfigHome() const { return home_ + "/.config"; }
  std::string RuntimeDir() const { return tmp_ + "/run"; }
};
