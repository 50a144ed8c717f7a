// A temporary machine (namespace_fixture.h) whose mount table is a file of
// the test's, with window services that record what the change watcher
// posts. Every test ends with no registration and no watch left.
#pragma once

#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/namespace_fixture.h"
#include "notify/change_notifier.h"
#include "notify/recording_services.h"
#include "shellapi/change_notify.h"

class NotifyFixture : public NamespaceTest {
 protected:
  static constexpr UINT kMsg = 0x8002;

  NotifyFixture() {
    SetEnv("NESTORA_MOUNTINFO", MountInfo());
    WriteMountInfo({"/"});
    SetWindowServices(&services_);
  }
  void TearDown() override {
    for (ULONG id : ids_) EXPECT_TRUE(SHChangeNotifyDeregister(id));
    SetWindowServices(nullptr);
    shellns::SetWatchAdderForTesting(nullptr);
    EXPECT_EQ(ChangeNotifyWatchesAlive(), 0u);
    EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
    NamespaceTest::TearDown();
  }

  // Registers window n for an absolute list; 0 when refused.
  ULONG Register(LPCITEMIDLIST pidl, int n = 1, bool recursive = false) {
    const SHChangeNotifyEntry entry{pidl, recursive ? TRUE : FALSE};
    const ULONG id = SHChangeNotifyRegister(Window(n), SHCNRF_InterruptLevel | SHCNRF_ShellLevel,
                                            SHCNE_ALLEVENTS, kMsg, 1, &entry);
    if (id) ids_.push_back(id);
    return id;
  }
  ULONG RegisterPath(const std::string& windowsPath, int n = 1, bool recursive = false) {
    shellns::OwnedList pidl = Parse(windowsPath);
    return pidl ? Register(pidl.get(), n, recursive) : 0;
  }
  static shellns::OwnedList Locate(int csidl) {
    LPITEMIDLIST pidl = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &pidl), S_OK) << csidl;
    return shellns::OwnedList(pidl);
  }
  void Deregister(ULONG id) {
    EXPECT_TRUE(SHChangeNotifyDeregister(id));
    std::erase(ids_, id);
  }

  std::string MountInfo() const { return tmp_ + "/mountinfo"; }
  // A mount table with one line per mount point, written as its writers
  // do: replaced in one step.
  void WriteMountInfo(const std::vector<std::string>& points, const std::string& options = "rw") {
    std::string text;
    int id = 20;
    for (const std::string& point : points) {
      text += std::to_string(id) + " 1 8:" + std::to_string(id) + " / " + point + " " + options +
              " shared:1 - ext4 /dev/sd" + std::to_string(id) + " rw\n";
      ++id;
    }
    Replace(MountInfo(), text);
  }
  // Writes the file beside its place and renames it over.
  static void Replace(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    std::ofstream(temporary, std::ios::binary) << text;
    ASSERT_EQ(rename(temporary.c_str(), path.c_str()), 0) << path;
  }

  RecordingServices services_;
  std::vector<ULONG> ids_;
};
