#pragma once
// What the Win32 display's parts share of the system: <windows.h> itself, text between UTF-8 and
// the system's UTF-16, and the input state every event carries.

#include "platform/display/display.h"

// After our own headers: <windows.h> makes macros of names they declare.
#define WIN32_LEAN_AND_MEAN   // min and max stay functions: the C++ library asks for that already
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace display::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// Rounds toward minus infinity, so that device pixel -1 lies in window-system pixel -1.
int DivideDown(int value, int divisor);

// The display's modifier bits for Shift, Ctrl and Alt as they are held now.
uint32_t Modifiers();

}
