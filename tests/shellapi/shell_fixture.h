// A temporary machine: C: pinned to a fresh folder through NESTORA_DRIVES,
// the user's home and XDG folders inside it, restored afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "drive_map.h"
#include "leak_check.h"

class ShellFixture : public LeakCheckedTest {
 protected:
  ShellFixture() {
    char pattern[] = "/tmp/nestora-shell-XXXXXX";
    tmp_ = mkdtemp(pattern);
    root_ = tmp_ + "/c";
    home_ = root_ + "/home/me";
    std::filesystem::create_directories(home_);
    char cwd[4096];
    saved_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    SetEnv("NESTORA_DRIVES", "C:=" + root_);
    SetEnv("HOME", home_);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) SetEnv(var, std::nullopt);
    shellns::ReloadDriveMap();
  }
  void TearDown() override {
    LeakCheckedTest::TearDown();
    if (chdir(saved_cwd_.c_str()) != 0) ADD_FAILURE() << "cwd not restored";
    for (const auto& [var, value] : saved_env_) {
      if (value) {
        setenv(var.c_str(), value->c_str(), 1);
      } else {
        unsetenv(var.c_str());
      }
    }
    shellns::ReloadDriveMap();
    std::filesystem::remove_all(tmp_);
  }

  // Sets or (nullopt) unsets a variable, remembering its first value.
  void SetEnv(const std::string& var, const std::optional<std::string>& value) {
    if (!saved_env_.count(var)) {
      const char* old = std::getenv(var.c_str());
      saved_env_[var] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(var.c_str(), value->c_str(), 1);
    } else {
      unsetenv(var.c_str());
    }
  }
  // Paths relative to C:'s root.
  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void MakeDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }
  void MakeFile(const std::string& rel, const std::string& text = "x") const {
    std::ofstream(Host(rel)) << text;
  }
  void WriteUserDirs(const std::string& lines) const {
    std::filesystem::create_directories(home_ + "/.config");
    std::ofstream(home_ + "/.config/user-dirs.dirs") << lines;
  }

  std::string tmp_, root_, home_;

 private:
  std::string saved_cwd_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};
