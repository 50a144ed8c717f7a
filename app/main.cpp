// Nestora_Project: the test utility. With --screenshot FILE it starts as
// usual, writes a PNG picture of the main window once the tree is built
// and the window painted, and ends. The tree follows the disk unless
// --no-watch is given.
#include <cstdio>
#include <cstring>
#include <string>

#include "main_form.h"
#include "vcl/peer.h"

namespace {

constexpr const char* Usage = "usage: Nestora_Project [--screenshot FILE] [--no-watch]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  bool watch = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
      if (screenshot.empty()) {
        std::fputs("Nestora_Project: --screenshot needs a file name\n", stderr);
        return 1;
      }
    } else if (std::strcmp(argv[i], "--no-watch") == 0) {
      watch = false;
    } else {
      std::fputs(Usage, stderr);
      return 2;
    }
  }

  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Nestora1->SetWatchChanges(watch);
  bool saved = true;
  if (!screenshot.empty()) {
    // Runs from the event loop, once the form is shown.
    BackEnd().Post([&] {
      saved = BackEnd().SaveScreenshot(*Form1, screenshot);
      Application->Terminate();
    });
  }
  Application->Run();
  TComponent::Free(Form1);
  if (!saved) {
    std::fprintf(stderr, "Nestora_Project: could not save a screenshot to %s\n",
                 screenshot.c_str());
    return 1;
  }
  return 0;
}
