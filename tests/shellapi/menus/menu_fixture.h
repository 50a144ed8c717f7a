// A machine for context-menu tests: the namespace's temporary C: and home,
// plus shared data and settings folders that hold a few applications whose
// desktop entries run a script recording how they were started. GIO reads
// the XDG folders once per process, so those folders are made once and
// every test empties what it changes (the Trash, the lists) instead. HOME
// is shared too: GIO's Trash looks at the home folder's volume.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/xdg_home_fixture.h"
#include "items/item_lists.h"
#include "shellapi/interfaces.h"
#include "winapi/menu.h"
#include "winapi/window_services.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

class MenuTest : public XdgHomeFixture {
 public:
  struct Item {
    std::string text;
    std::string verb;  // empty for separators and submenus
    UINT id;
    UINT state;
    int depth;
    std::string icon;
  };

  MenuTest() {
    const std::string& shared = SharedRoot();
    SetEnv("HOME", shared + "/home");
    SetEnv("XDG_DATA_HOME", shared + "/data");
    SetEnv("XDG_CONFIG_HOME", shared + "/config");
    SetEnv("XDG_DATA_DIRS", shared + "/system:/usr/local/share:/usr/share");
    std::filesystem::remove_all(shared + "/data/Trash");
    std::filesystem::remove(shared + "/data/recently-used.xbel");
    std::filesystem::remove(shared + "/config/gtk-3.0/bookmarks");
    std::filesystem::remove(LaunchLog());
    headless_ = &InstallHeadless();
    form_ = std::make_unique<TForm>(nullptr);
  }
  ~MenuTest() override { form_.reset(); }

  static const std::string& SharedRoot();
  static std::string LaunchLog() { return SharedRoot() + "/launches.log"; }
  std::string TrashDir() const { return SharedRoot() + "/data/Trash"; }
  HWND Owner() const { return form_->Handle(); }

  // The lines the started applications wrote ("app|working folder|args"),
  // waiting a while for the count expected: starting is asynchronous.
  static std::vector<std::string> Launches(std::size_t expected);

  // The context menu of the item at a Windows path.
  ComPtr<IContextMenu> MenuAt(const std::string& path, HRESULT* result = nullptr);
  // The menu of a folder's child that a listing gives with this name.
  ComPtr<IContextMenu> MenuOfChild(IShellFolder* folder, SHCONTF flags, const std::string& name,
                                   HRESULT* result = nullptr);
  // What QueryContextMenu puts in a fresh menu with identifiers 1 to 198.
  static std::vector<Item> Items(IContextMenu* menu, UINT first = 1, UINT last = 198);
  static std::vector<std::string> Verbs(IContextMenu* menu);
  static const Item* Find(const std::vector<Item>& items, const std::string& verb);
  // Runs a command by its verb.
  static HRESULT Invoke(IContextMenu* menu, const std::string& verb, HWND owner,
                        DWORD mask = 0);

  THeadless* headless_;
  std::unique_ptr<TForm> form_;
};
