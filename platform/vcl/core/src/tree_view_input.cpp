// What the window system's tree does with mouse and keys, on our model.
#include "vcl/peer.h"
#include "vcl/sysutils.h"
#include "vcl/tree_view.h"

namespace {

void Toggle(TTreeNode* node) {
  if (node->Expanded()) {
    node->Collapse(false);
  } else {
    node->Expand(false);
  }
}

// Takes the last top-level node and descends through last children while they are expanded. An
// empty tree gives null.
TTreeNode* LastVisible(TTreeNodes* nodes) {
  TTreeNode* n = nullptr;
  for (TTreeNode* t = nodes->GetFirstNode(); t; t = t->getNextSibling()) n = t;
  while (n && n->Expanded() && n->Count() > 0) n = n->GetLastChild();
  return n;
}

// Whether s ends inside a UTF-8 sequence (more bytes are coming).
bool EndsMidCharacter(const std::string& s) {
  // Counts the continuation bytes at the end and compares them with the length the lead byte
  // announces. For the euro sign, E2 82 has one of two and is unfinished; E2 82 AC is complete.
  std::size_t i = s.size();
  int trailing = 0;
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++trailing;
  }
  // Nothing but continuation bytes has no lead to wait for, so it counts as finished.
  if (i == 0) return false;
  const auto lead = static_cast<unsigned char>(s[i - 1]);
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return trailing + 1 < length;
}

// The string must not be empty, as front() is read.
bool AllSame(const std::string& s) {
  return s.find_first_not_of(s.front()) == std::string::npos;
}

}  // namespace

void TCustomTreeView::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      MouseInput(message);
      break;
    case WM_KEYDOWN:
      KeyInput(message);
      break;
    case WM_CHAR:
      CharInput(static_cast<unsigned char>(message.WParam));
      break;
    default:
      break;
  }
  // The base still gets every message, since it turns right clicks and some keys into context-menu
  // requests.
  TWinControl::DefaultHandler(message);
}

bool TCustomTreeView::CanAutoDrag(int x, int y) { return GetHitTestInfoAt(x, y).OnItem(); }

void TCustomTreeView::MouseInput(TMessage& message) {
  const TTreeHit hit = GetHitTestInfoAt(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      if (!Focused()) SetFocus();
      // A click on the button expands or collapses without moving the selection.
      if (hit.Part == htOnButton && hit.Node) {
        Toggle(hit.Node);
      } else if (hit.OnItem()) {
        SetSelected(hit.Node);
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (hit.OnItem()) Toggle(hit.Node);
      break;
    case WM_RBUTTONDOWN:
      if (FRightClickSelect && hit.OnItem()) SetSelected(hit.Node);
      break;
    default:
      break;
  }
}

// Keys act on the selected node. Selection changes go through SetSelected, so OnChanging can
// refuse them.
void TCustomTreeView::KeyInput(TMessage& message) {
  const auto key = static_cast<WORD>(message.WParam);
  TTreeNode* node = FSelected;
  switch (key) {
    case VK_ADD:
      if (node) node->Expand(false);
      break;
    case VK_SUBTRACT:
      if (node) node->Collapse(false);
      break;
    case VK_MULTIPLY:
      if (node) node->Expand(true);
      break;
    case VK_RIGHT:
      if (!node) break;
      // The first press expands; a press on an expanded node steps to its first child.
      if (!node->Expanded()) {
        node->Expand(false);
      } else if (node->GetFirstChild()) {
        SetSelected(node->GetFirstChild());
      }
      break;
    case VK_LEFT:
      if (!node) break;
      // The mirror of VK_RIGHT: an expanded node with children collapses, otherwise the selection
      // goes to the parent. HasChildren also covers a node flagged as having children while its
      // list is empty.
      if (node->Expanded() && (node->Count() > 0 || node->HasChildren())) {
        node->Collapse(false);
      } else if (node->Parent()) {
        SetSelected(node->Parent());
      }
      break;
    case VK_UP:
      if (node && node->GetPrevVisible()) SetSelected(node->GetPrevVisible());
      break;
    case VK_DOWN:
      // With nothing selected, down picks the first node, whereas up does nothing.
      if (!node) {
        SetSelected(FNodes->GetFirstNode());
      } else if (node->GetNextVisible()) {
        SetSelected(node->GetNextVisible());
      }
      break;
    case VK_HOME:
      if (FNodes->GetFirstNode()) SetSelected(FNodes->GetFirstNode());
      break;
    case VK_END:
      if (TTreeNode* last = LastVisible(FNodes.get())) SetSelected(last);
      break;
    default:
      break;
  }
}

// Gets one byte per call and collects them in FTyped, which a long enough pause empties. A
// character of several bytes is searched for once its last byte has arrived.
void TCustomTreeView::CharInput(unsigned char c) {
  const std::uint64_t now = BackEnd().TickCount();
  if (now - FLastTyped > TypeAheadPauseMs) FTyped.clear();
  FLastTyped = now;
  // Control characters end a search; the keys that expand and collapse
  // do not start one.
  if (c < 0x20 || c == 0x7F || (FTyped.empty() && (c == '+' || c == '-' || c == '*'))) {
    FTyped.clear();
    return;
  }
  FTyped.push_back(static_cast<char>(c));
  if (EndsMidCharacter(FTyped) || !FNodes->GetFirstNode()) return;
  // The same letter again moves on to the next node it starts, as a new
  // search does; a longer prefix may still be the selected node.
  const bool again = FTyped.size() == 1 || AllSame(FTyped);
  // Typing "b" twice searches for "b" after the selected node, while "be" searches for "be" from
  // the selected node itself, which may still match.
  const std::string wanted = AnsiLowerCase(again ? FTyped.substr(0, 1) : FTyped);
  TTreeNode* start = FSelected ? FSelected : FNodes->GetFirstNode();
  if (again && FSelected) start = FSelected->GetNextVisible();
  if (!start) start = FNodes->GetFirstNode();
  TTreeNode* node = start;
  // Wraps from the last visible node to the first and gives up when back at start, leaving the
  // selection as it was.
  do {
    if (AnsiLowerCase(node->Text()).starts_with(wanted)) {
      if (node != FSelected) SetSelected(node);
      return;
    }
    node = node->GetNextVisible();
    if (!node) node = FNodes->GetFirstNode();
  } while (node != start);
}
