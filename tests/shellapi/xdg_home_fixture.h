// A temporary machine (see namespace_fixture.h) whose shared data folders,
// session runtime folder, mount table and print server are the test's too.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fake_print_server.h"
#include "namespace_fixture.h"
#include "shellapi/image_list.h"

class XdgHomeFixture : public NamespaceTest {
 protected:
  XdgHomeFixture() {
    SetEnv("XDG_DATA_DIRS", tmp_ + "/usr/local/share:" + tmp_ + "/usr/share");
    SetEnv("XDG_RUNTIME_DIR", RuntimeDir());
    std::filesystem::create_directories(RuntimeDir());
    SetEnv("NESTORA_MOUNTINFO", tmp_ + "/mountinfo");
    SetEnv("CUPS_SERVER", "127.0.0.1:" + std::to_string(ClosedPort()));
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

  // A special folder's absolute list, and the folder bound from it.
  static shellns::OwnedList Locate(int csidl) {
    LPITEMIDLIST pidl = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &pidl), S_OK) << csidl;
    return shellns::OwnedList(pidl);
  }
  static ComPtr<IShellFolder> Folder(int csidl) {
    ComPtr<IShellFolder> folder;
    auto pidl = Locate(csidl);
    EXPECT_EQ(Desktop()->BindToObject(pidl.get(), nullptr, IID_IShellFolder, folder.PutVoid()),
              S_OK);
    return folder;
  }
  // The icon SHGetFileInfoA gives an absolute list.
  static std::string Icon(LPCITEMIDLIST pidl, UINT extra = 0) {
    SHFILEINFOA info{};
    if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(pidl), 0, &info, sizeof info,
                       SHGFI_PIDL | SHGFI_SYSICONINDEX | extra) == 0) {
      return "(failed)";
    }
    const char* name = ImageList_GetIconName(SystemImageList(), info.iIcon);
    return name ? name : "(no name)";
  }

 private:
  // A port nothing listens on: the print server is never the machine's own.
  static int ClosedPort() {
    int port = 0;
    close(BindLoopbackSocket(&port));
    return port;
  }
};
