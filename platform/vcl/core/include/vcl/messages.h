// The message record the controls handle, the tree view's own messages and
// the way to send one; the messages and keys are in winapi/messages.h.
#pragma once

#include "vcl/vcl_api.h"
#include "winapi/messages.h"

NESTORA_VCL_API_BEGIN

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Tree-view messages.
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_SETIMAGELIST =
    TV_FIRST + 9;  // wParam: TVSIL_; lParam: HIMAGELIST; gives the old one
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

// Sends a message to the control that owns the window; 0 for a window
// that does not exist. An exception of the control's handling goes to
// the application's HandleException (see vcl/forms.h), not to the caller.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

NESTORA_VCL_API_END
