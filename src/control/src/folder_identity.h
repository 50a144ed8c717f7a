// Which folder on disk a node's path names now: a rename keeps a folder's
// device and inode, so a folder gone under one name and listed under
// another is told apart from one deleted and one made.
#pragma once

#include "control/shell_node.h"

// The identity of what the node's file-system path names now; unknown for
// items outside the file system and for paths that name nothing.
TFolderIdentity IdentityOnDisk(const TShellNode* node);
