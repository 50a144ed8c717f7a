/*
 * Holds the pointer to the installed window services and turns message box flags into button
 * lists. The pointer is not owned.
 */
#include "winapi/window_services.h"

namespace {

// Set and read on the thread that owns the windows.
WindowServices* installed = nullptr;

}  // namespace

WindowServices* CurrentWindowServices() { return installed; }

void SetWindowServices(WindowServices* services) { installed = services; }

std::vector<int> MessageBoxButtons(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

int MessageBoxDefaultButton(UINT flags) {
  const std::vector<int> buttons = MessageBoxButtons(flags);
  // MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8 = 1, so IDNO. MB_OK with MB_DEFBUTTON2 points
  // past its single button and falls back to IDOK.
  const std::size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}
