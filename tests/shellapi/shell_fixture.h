// A temporary machine: C: pinned to a fresh folder through NESTORA_DRIVES,
// the user's home and XDG folders inside it, restored afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "drive_map.h"
#include "leak_check.h"
#include "temp_dir.h"

class ShellFixture : public LeakCheckedTest {
 protected:
  ShellFixture() {
    dir_.MakeDir("c/home/me");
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
  void MakeDir(const std::string& rel) const { dir_.MakeDir("c/" + rel); }
  void MakeFile(const std::string& rel, const std::string& text = "x") const {
    dir_.MakeFile("c/" + rel, text);
  }
  void WriteUserDirs(const std::string& lines) const {
    dir_.MakeFile("c/home/me/.config/user-dirs.dirs", lines);
  }

  TempDir dir_{"nestora-shell"};
  // The temporary folder, C:'s root inside it and the home folder below that.
  const std::string tmp_ = dir_.path(), root_ = tmp_ + "/c", home_ = root_ + "/home/me";

 private:
  std::string saved_cwd_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};
