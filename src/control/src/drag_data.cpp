/*
 * Turns the selected file-system node into a drag's file list.
 */
#include "control/nestora.h"
#include "shellapi/host_paths.h"

TDragData TNestora::DragData() {
  TDragData data;
  TShellNode* node = AsShellNode(Selected());
  if (!node || !node->HasAttribute(SFGAO_FILESYSTEM)) return data;
  std::string host = WindowsPathToHost(node->GetNodePath());
  // An empty conversion leaves the list empty.
  if (!host.empty()) data.Files.push_back(std::move(host));
  return data;
}
