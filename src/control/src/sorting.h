// The order of a node's children: every comparison is the parent folder's.
#pragma once

#include "control/nestora.h"
#include "control/shell_node.h"

// Negative when node1 goes first, positive when node2 does, 0 when the
// shell finds them equal. Two files compare by the column of FileSortType,
// reversed for so_Descending; every other pair by the name column, in the
// shell's own direction.
int CompareShellNodes(const TShellNode* node1, const TShellNode* node2, const TSortParams& params);
