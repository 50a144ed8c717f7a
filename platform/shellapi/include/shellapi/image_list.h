// The system image list: the namespace's icons by freedesktop icon name.
// Overlay 0 is the "shared" emblem, overlay 1 the "link" emblem.
#pragma once

#include "shellapi/shellapi_api.h"
#include "winapi/image_list.h"

NESTORA_SHELLAPI_API_BEGIN

// The process-wide list (the one SHGetFileInfoA returns).
HIMAGELIST SystemImageList();

NESTORA_SHELLAPI_API_END
