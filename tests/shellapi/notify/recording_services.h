// Window services that record what the change watcher posts, from its
// thread, for the notification tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "winapi/window_services.h"

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM id;
  LPARAM kinds;
};

class RecordingServices final : public WindowServices {
 public:
  int TrackPopupMenu(HMENU, UINT, int, int, HWND) override { return 0; }
  int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return IDCANCEL; }
  void ShowProperties(HWND, const std::string&, const std::vector<ItemFact>&) override {}
  bool SetClipboardText(const std::string&) override { return false; }
  bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard<std::mutex> hold(lock_);
    posted_.push_back({hwnd, msg, wParam, lParam});
    changed_.notify_all();
    return true;
  }

  // Waits until count messages came (or a few seconds passed), then a
  // little longer so that a message too many would show.
  std::vector<Posted> Wait(std::size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::seconds(5), [&] { return posted_.size() >= count; });
    hold.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    hold.lock();
    return std::exchange(posted_, {});
  }
  // What came within a second: long past the latest a burst is held.
  std::vector<Posted> Quiet() {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(posted_, {});
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Posted> posted_;
};

inline HWND Window(int n) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n));
}
