/*
 * Answers for the user and records what would have been shown. Dialog calls take the next queued
 * answer, or a default when none waits, and keep a record. Work arrives by two queues: window
 * messages, which are guarded by a lock, and posted events, which are not; ProcessMessages drains
 * both, messages first. Run and RunModal loop over it until they are told to stop or have nothing
 * left to run. The focus is a single handle that the peers move and clear.
 */
#include "vcl/headless.h"

#include "vcl/forms.h"
#include "winapi/menu.h"

namespace {

// Initializing this constant is what registers the back end, so it happens without a call from
// elsewhere.
const bool registered = [] {
  RegisterBackEnd("headless", 0, [] { return std::make_unique<THeadless>(); });
  return true;
}();

}  // namespace

THeadless& InstallHeadless() {
  (void)registered;
  // A headless back end already in use is kept and only reset, so references to it stay valid; any
  // other is replaced.
  auto* current = dynamic_cast<THeadless*>(CurrentBackEnd());
  if (!current) {
    SetBackEnd(std::make_unique<THeadless>());
    current = static_cast<THeadless*>(CurrentBackEnd());
  }
  current->Reset();
  return *current;
}

THeadless::THeadless() = default;
THeadless::~THeadless() = default;

// The focus, the current cursor and the clock keep their values; only the list of cursors set is
// emptied.
void THeadless::Reset() {
  FMenuAnswers.clear();
  FMessageBoxAnswers.clear();
  FEditAnswers.clear();
  FModalHandlers.clear();
  FModalForms.clear();
  FMenus.clear();
  FMessageBoxes.clear();
  FProperties.clear();
  FClipboard.clear();
  FCursors.clear();
  FEvents.clear();
  {
    std::lock_guard<std::mutex> hold(FPostedLock);
    FPosted.clear();
  }
  FProcessCalls = 0;
  FQuit = false;
}

void THeadless::QueueMenuCommand(int command) { FMenuAnswers.push_back({command, {}}); }
void THeadless::QueueMenuItem(const std::string& text) { FMenuAnswers.push_back({0, text}); }
void THeadless::QueueMessageBoxAnswer(int button) { FMessageBoxAnswers.push_back(button); }
void THeadless::QueueEditText(const std::string& text) { FEditAnswers.push_back({text, false}); }
void THeadless::QueueEditCancel() { FEditAnswers.push_back({{}, true}); }

void THeadless::QueueModalHandler(std::function<void(TCustomForm&)> handler) {
  FModalHandlers.push_back(std::move(handler));
}

bool THeadless::AnswersPending() const {
  return !FMenuAnswers.empty() || !FMessageBoxAnswers.empty() || !FEditAnswers.empty() ||
         !FModalHandlers.empty();
}

std::optional<THeadless::EditAnswer> THeadless::TakeEditAnswer() {
  if (FEditAnswers.empty()) return std::nullopt;
  EditAnswer answer = FEditAnswers.front();
  FEditAnswers.pop_front();
  return answer;
}

// A queued text is compared exactly with the top-level items, and submenus, whose identifier is
// -1, are passed over. The answer is used up even when no item matches.
int THeadless::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  MenuShown shown{{}, {}, x, y, flags, owner, 0};
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    shown.Texts.push_back(GetMenuText(menu, i));
    shown.Commands.push_back(GetMenuItemID(menu, i));
  }
  if (!FMenuAnswers.empty()) {
    const MenuAnswer answer = FMenuAnswers.front();
    FMenuAnswers.pop_front();
    shown.Answer = answer.Command;
    if (!answer.Text.empty()) {
      // A text that matches nothing leaves 0, the same result as a dismissed menu.
      shown.Answer = 0;
      for (std::size_t i = 0; i < shown.Texts.size(); ++i) {
        if (shown.Texts[i] == answer.Text && shown.Commands[i] != static_cast<UINT>(-1)) {
          shown.Answer = static_cast<int>(shown.Commands[i]);
          break;
        }
      }
    }
  }
  FMenus.push_back(shown);
  return shown.Answer;
}

int THeadless::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                          UINT flags) {
  int answer = MessageBoxDefaultButton(flags);
  if (!FMessageBoxAnswers.empty()) {
    answer = FMessageBoxAnswers.front();
    FMessageBoxAnswers.pop_front();
  }
  FMessageBoxes.push_back({text, caption, flags, owner, answer});
  return answer;
}

void THeadless::ShowProperties(HWND owner, const std::string& title,
                               const std::vector<ItemFact>& facts) {
  FProperties.push_back({title, facts, owner});
}

bool THeadless::SetClipboardText(const std::string& text) {
  FClipboard.push_back(text);
  return true;
}

void THeadless::SetCursor(TCursor cursor) {
  FCursor = cursor;
  FCursors.push_back(cursor);
}

void THeadless::Post(std::function<void()> event) { FEvents.push_back(std::move(event)); }

bool THeadless::PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> hold(FPostedLock);
  FPosted.push_back({hwnd, msg, wParam, lParam});
  return true;
}

void THeadless::ProcessMessages() {
  ++FProcessCalls;
  std::deque<PostedMessage> posted;
  {
    // The messages are taken out under the lock but sent after it is released: a handler may call
    // PostMessage, which takes the same non-recursive mutex. What it posts lands in the emptied
    // queue and waits for the next call.
    std::lock_guard<std::mutex> hold(FPostedLock);
    posted.swap(FPosted);
  }
  for (const PostedMessage& m : posted) {
    if (FQuit) break;
    SendMessage(m.Hwnd, m.Msg, m.WParam, m.LParam);
  }
  // What was waiting when the call began; events posted meanwhile wait for
  // the next call, so a handler that posts again cannot loop forever. Once
  // quit is asked for, nothing more runs.
  std::size_t waiting = FEvents.size();
  while (waiting-- > 0 && !FEvents.empty() && !FQuit) {
    // The event leaves the queue before it runs, because it may post others or call Reset. That is
    // also why the loop tests for an empty queue as well as the count: with 3 waiting, a Reset in
    // the first ends the loop.
    std::function<void()> event = std::move(FEvents.front());
    FEvents.pop_front();
    event();
  }
}

void THeadless::Run() {
  // Clears an earlier Quit, which would otherwise end the loop before its first pass.
  FQuit = false;
  while (!FQuit && !FEvents.empty()) ProcessMessages();
}

void THeadless::RunModal(TCustomForm& form, const std::function<bool()>& done) {
  FModalForms.push_back(form.Caption());
  if (!FModalHandlers.empty()) {
    // Taken off the queue before it runs, so a second modal form opened from within the handler
    // gets the next handler and not this one again.
    std::function<void(TCustomForm&)> handler = std::move(FModalHandlers.front());
    FModalHandlers.pop_front();
    handler(form);
  }
  // Posted events get their chance first, and done is asked again after each round. Only when no
  // event is left is the form sent WM_CLOSE.
  while (!done()) {
    if (!FEvents.empty()) {
      ProcessMessages();
      continue;
    }
    form.Perform(WM_CLOSE, 0, 0);
    // Nothing else could ever end the loop.
    if (!done()) throw Exception("The modal form " + form.Caption() + " refuses to close");
  }
}

void THeadless::MoveFocus(HWND to) {
  // Moving the focus to where it already is sends nothing. FFocus changes before either message
  // goes out, so both handlers already see the new window as focused; each message names the other
  // window in wParam.
  if (to == FFocus) return;
  HWND from = FFocus;
  FFocus = to;
  if (from) SendMessage(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
  if (to) SendMessage(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

void THeadless::WindowGone(HWND hwnd) {
  // The window is going away, so it gets no WM_KILLFOCUS; a focus held by another window is left
  // alone.
  if (FFocus == hwnd) FFocus = nullptr;
}
