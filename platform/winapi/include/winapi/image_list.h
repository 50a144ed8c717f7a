// Image lists: icons by freedesktop icon name, and a fixed row of overlay
// emblems. Lists live as long as the process; an icon's index and its
// name's address stay valid as long as the list does. Not locked: lists are
// used on the thread that runs the windows.
#pragma once

#include <span>
#include <string_view>

#include "winapi/types.h"
#include "winapi/winapi_api.h"

NESTORA_WINAPI_API_BEGIN

// A new, empty list whose overlay emblems are these icon names.
HIMAGELIST ImageList_Create(std::span<const char* const> overlayIcons);
// Index of the icon of that name, added on first use; -1 for an empty name
// or a handle that is no list.
int ImageList_IndexOfIcon(HIMAGELIST himl, const char* iconName);
int ImageList_GetImageCount(HIMAGELIST himl);
// The icon's name, or nullptr for an index out of range.
const char* ImageList_GetIconName(HIMAGELIST himl, int index);
int ImageList_GetOverlayCount(HIMAGELIST himl);
const char* ImageList_GetOverlayIconName(HIMAGELIST himl, int overlay);

// An icon's index with its kept name, in one step.
struct ImageListIcon {
  int index = -1;  // -1 and nullptr for none
  const char* name = nullptr;
};
// The icon of that name, added on first use; none for an empty name or a
// handle that is no list.
ImageListIcon ImageList_KeepIcon(HIMAGELIST himl, std::string_view iconName);

NESTORA_WINAPI_API_END
