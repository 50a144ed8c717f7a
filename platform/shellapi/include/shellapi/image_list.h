// The system image list: the namespace's icons by freedesktop icon name.
// Overlay 0 is the "shared" emblem, overlay 1 the "link" emblem.
#pragma once

#include "winapi/image_list.h"

// The process-wide list (the one SHGetFileInfoA returns).
HIMAGELIST SystemImageList();
