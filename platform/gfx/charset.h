#pragma once
// The window system's single-byte ("ANSI") text, turned into the UTF-8 our own strings use.

#include <cstdint>
#include <string>
#include <string_view>

namespace gfx {

enum : uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

// Cyrillic (204) bytes are Windows-1251; every other character set is read as Windows-1252.
// The few bytes a code page leaves undefined stand for the control character of the same value.
std::string AnsiToUtf8(std::string_view bytes, uint8_t charset);

}
