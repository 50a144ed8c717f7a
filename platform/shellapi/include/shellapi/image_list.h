// The system image list: icons by freedesktop icon name. Indexes are stable
// for the life of the process; overlays are separate images.
#pragma once

#include "shellapi/types.h"

// The process-wide list (the one SHGetFileInfoA returns).
HIMAGELIST SystemImageList();
// Index of the icon of that name, added on first use.
int ImageList_IndexOfIcon(HIMAGELIST himl, const char* iconName);
int ImageList_GetImageCount(HIMAGELIST himl);
// The icon's name, or nullptr for an index out of range.
const char* ImageList_GetIconName(HIMAGELIST himl, int index);
// Overlay 0 is the "shared" emblem, overlay 1 the "link" emblem.
int ImageList_GetOverlayCount(HIMAGELIST himl);
const char* ImageList_GetOverlayIconName(HIMAGELIST himl, int overlay);
