#include "platform/display/x11/placement.h"

#include <algorithm>
#include <limits>

namespace display::x11 {

namespace {

// A length of the protocol: what a window, a screen or a frame can measure.
constexpr uint32_t kLargestLength = 0x7fff;

}

std::optional<FrameExtents> PlausibleExtents(std::span<uint32_t const> words, base::Size client, base::Rect work)
{
    if (words.size() != 4 || std::any_of(words.begin(), words.end(), [](uint32_t w) { return w > kLargestLength; }))
        return std::nullopt;
    FrameExtents const e{int(words[0]), int(words[1]), int(words[2]), int(words[3])};
    if (client.width + e.left + e.right > work.width() || client.height + e.top + e.bottom > work.height())
        return std::nullopt;
    return e;
}

base::Rect WorkArea(base::Size screen, std::optional<base::Rect> monitor, std::span<uint32_t const> desktop_area)
{
    base::Rect const whole{0, 0, screen.width, screen.height};
    base::Rect place = monitor ? monitor->intersect(whole) : whole;
    if (place.empty())
        place = whole;
    if (desktop_area.size() < 4
        || std::any_of(desktop_area.begin(), desktop_area.begin() + 4, [](uint32_t w) { return w > kLargestLength; }))
        return place;
    // The work area spans every monitor: the window goes on the primary one's part of it.
    base::Rect const area = base::Rect::from_size(int(desktop_area[0]), int(desktop_area[1]), int(desktop_area[2]),
                                                  int(desktop_area[3]));
    base::Rect const part = area.intersect(place);
    return part.empty() ? place : part;
}

base::Point KeepFrameInside(base::Point frame, base::Size size, base::Rect work)
{
    // Past the right or bottom edge by as little as fits; never left of or above the work area.
    int const x = std::max(work.left, std::min(frame.x, work.right - size.width));
    int const y = std::max(work.top, std::min(frame.y, work.bottom - size.height));
    return {x, y};
}

int16_t RequestCoordinate(int value)
{
    return int16_t(std::clamp<int>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

}
