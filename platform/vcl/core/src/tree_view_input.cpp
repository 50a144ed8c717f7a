// What the window system's tree does with mouse and keys, on our model.
#include "vcl/peer.h"
#include "vcl/tree_view.h"

namespace {

void Toggle(TTreeNode* node) {
  if (node->Expanded()) {
    node->Collapse(false);
  } else {
    node->Expand(false);
  }
}

TTreeNode* LastVisible(TTreeNodes* nodes) {
  TTreeNode* n = nullptr;
  for (TTreeNode* t = nodes->GetFirstNode(); t; t = t->getNextSibling()) n = t;
  while (n && n->Expanded() && n->Count() > 0) n = n->GetLastChild();
  return n;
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
    default:
      break;
  }
  TWinControl::DefaultHandler(message);
}

bool TCustomTreeView::CanAutoDrag(int x, int y) { return GetHitTestInfoAt(x, y).OnItem(); }

void TCustomTreeView::MouseInput(TMessage& message) {
  const TTreeHit hit = GetHitTestInfoAt(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      if (!Focused()) SetFocus();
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
      if (!node->Expanded()) {
        node->Expand(false);
      } else if (node->GetFirstChild()) {
        SetSelected(node->GetFirstChild());
      }
      break;
    case VK_LEFT:
      if (!node) break;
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
