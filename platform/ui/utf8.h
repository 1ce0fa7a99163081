#pragma once
// UTF-8, as the display hands over typed and pasted text, read as Unicode code points.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

// The code points of the text; a broken sequence gives U+FFFD for its first byte and reading
// goes on after it.
std::vector<uint32_t> Utf8CodePoints(std::string_view utf8);

}
