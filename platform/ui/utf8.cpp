/*
 * Decodes UTF-8 bytes into code points in one forward pass, putting U+FFFD for a byte that starts
 * no complete sequence.
 */
#include "platform/ui/utf8.h"

namespace ui {

std::vector<uint32_t> Utf8CodePoints(std::string_view s)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto const c = uint8_t(s[i]);
        int const len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto const cc = uint8_t(s[i + size_t(k)]);
            ok = (cc >> 6) == 2;
            // Each continuation byte adds six bits: C3 A9 starts as 3, then becomes 3 * 64 + 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? size_t(len) : 1;
    }
    return out;
}

}
