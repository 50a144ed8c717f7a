// Window messages, virtual keys and mouse flags, with the window system's
// values.
#pragma once

#include <cstdint>

#include "winapi/types.h"
#include "winapi/winapi_api.h"

NESTORA_WINAPI_API_BEGIN

constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;  // lParam: const char*, the new text
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_CONTEXTMENU = 0x007B;  // lParam: screen x, y; -1, -1 from the keyboard
constexpr UINT WM_KEYDOWN = 0x0100;      // wParam: virtual key; lParam: see KF_ below
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;  // wParam: the character
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;  // wParam: MK_ flags; lParam: client x, y
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;

// Mouse message flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// Alt is not a mouse flag of the window system; our back ends add it.
constexpr WPARAM MK_ALT = 0x0020;

// Key message lParam: the back ends put the modifier state in the bits the
// window system leaves to the context code (Alt) and to us.
constexpr LPARAM KF_SHIFTDOWN = LPARAM{1} << 25;
constexpr LPARAM KF_CTRLDOWN = LPARAM{1} << 26;
constexpr LPARAM KF_ALTDOWN = LPARAM{1} << 29;

constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(low))) |
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16)));
}
// The signed 16-bit coordinates of a mouse or context-menu message.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(lp & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<std::int16_t>((lp >> 16) & 0xFFFF); }

// Virtual keys.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_APPS = 0x5D;  // the menu key
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F10 = 0x79;

NESTORA_WINAPI_API_END
