#pragma once
// The window system's single-byte ("ANSI") text, turned into the UTF-8 our own strings use,
// and a character back into its byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace gfx {

enum : uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

// Cyrillic (204) bytes are Windows-1251; every other character set is read as Windows-1252.
// The few bytes a code page leaves undefined stand for the control character of the same value.
std::string AnsiToUtf8(std::string_view bytes, uint8_t charset);

// The other way, one character: the byte of the character set's code page for a code point, or
// 0 for one the code page lacks. ASCII is itself.
char AnsiByte(uint32_t code_point, uint8_t charset);

}
