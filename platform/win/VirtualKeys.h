// Virtual-key codes of window key events. Letters are their capitals 'A'..'Z', digits '0'..'9'.
#pragma once

#include "platform/base/WinTypes.h"

inline constexpr WORD VK_LBUTTON = 0x01;
inline constexpr WORD VK_RBUTTON = 0x02;
inline constexpr WORD VK_MBUTTON = 0x04;
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_CONTROL = 0x11;
// VK_MENU is the Alt key.
inline constexpr WORD VK_MENU = 0x12;
inline constexpr WORD VK_PAUSE = 0x13;
inline constexpr WORD VK_CAPITAL = 0x14;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
// The Page Up and Page Down keys.
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
// The Print Screen key.
inline constexpr WORD VK_SNAPSHOT = 0x2C;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
// Digits 0x30..0x39 and letters 0x41..0x5A lie between VK_DELETE and these codes.
inline constexpr WORD VK_LWIN = 0x5B;
inline constexpr WORD VK_RWIN = 0x5C;
// The context-menu key.
inline constexpr WORD VK_APPS = 0x5D;
inline constexpr WORD VK_NUMPAD0 = 0x60; // VK_NUMPAD0 + n for digit n
// Follows the numpad digits, which end at VK_NUMPAD0 + 9 = 0x69.
inline constexpr WORD VK_MULTIPLY = 0x6A;
inline constexpr WORD VK_ADD = 0x6B;
inline constexpr WORD VK_SUBTRACT = 0x6D;
inline constexpr WORD VK_DECIMAL = 0x6E;
inline constexpr WORD VK_DIVIDE = 0x6F;
inline constexpr WORD VK_F1 = 0x70; // VK_F1 + n - 1 for F n, up to F12
// VK_F1 + 11 = 0x7B, the last function key defined here, so a loop over F1..F12 runs up to and
// including it.
inline constexpr WORD VK_F12 = 0x7B;
inline constexpr WORD VK_NUMLOCK = 0x90;
inline constexpr WORD VK_SCROLL = 0x91;
// Sided modifiers: key state only; key events carry VK_SHIFT, VK_CONTROL and VK_MENU.
inline constexpr WORD VK_LSHIFT = 0xA0;
// Each right-hand code is its left-hand code plus one: 0xA0/0xA1, 0xA2/0xA3, 0xA4/0xA5.
inline constexpr WORD VK_RSHIFT = 0xA1;
inline constexpr WORD VK_LCONTROL = 0xA2;
inline constexpr WORD VK_RCONTROL = 0xA3;
inline constexpr WORD VK_LMENU = 0xA4;
inline constexpr WORD VK_RMENU = 0xA5;
// The characters noted for the OEM keys are those of a US layout; other layouts put other
// characters on these keys.
inline constexpr WORD VK_OEM_1 = 0xBA;      // ;
inline constexpr WORD VK_OEM_PLUS = 0xBB;   // =
inline constexpr WORD VK_OEM_COMMA = 0xBC;  // ,
inline constexpr WORD VK_OEM_MINUS = 0xBD;  // -
inline constexpr WORD VK_OEM_PERIOD = 0xBE; // .
inline constexpr WORD VK_OEM_2 = 0xBF;      // /
inline constexpr WORD VK_OEM_3 = 0xC0;      // `
inline constexpr WORD VK_OEM_4 = 0xDB;      // [
inline constexpr WORD VK_OEM_5 = 0xDC;      // backslash
inline constexpr WORD VK_OEM_6 = 0xDD;      // ]
inline constexpr WORD VK_OEM_7 = 0xDE;      // '
inline constexpr WORD VK_OEM_102 = 0xE2;    // the extra key of European keyboards
