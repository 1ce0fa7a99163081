/*
 * Packs the usable icons into one array of 32-bit words, ordered by closeness to the wanted size.
 */
#include "platform/display/x11/icon_words.h"

#include <algorithm>
#include <cstdlib>

namespace display::x11 {

std::vector<uint32_t> IconProperty(std::vector<IconImage> const& icons, int scale)
{
    std::vector<IconImage const*> usable;
    for (IconImage const& icon : icons) {
        // A short pixel buffer is skipped here, since the copy loop below trusts size alone.
        if (icon.size > 0 && icon.rgba.size() >= size_t(icon.size) * size_t(icon.size) * 4)
            usable.push_back(&icon);
    }
    int const wanted = 32 * scale;
    // At scale 2 the target is 64, so 48 (off by 16) precedes 128 (off by 64); ties keep their
    // given order.
    std::stable_sort(usable.begin(), usable.end(), [&](IconImage const* x, IconImage const* y) {
        return std::abs(x->size - wanted) < std::abs(y->size - wanted);
    });
    std::vector<uint32_t> words;
    for (IconImage const* icon : usable) {
        words.push_back(uint32_t(icon->size));
        words.push_back(uint32_t(icon->size));
        uint8_t const* p = icon->rgba.data();
        for (int i = 0; i < icon->size * icon->size; ++i, p += 4)
            words.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return words;
}

}
