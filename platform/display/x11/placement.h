#pragma once
// Where a top-level window goes on the screen, from what the window manager and the root window
// say: pure functions of those numbers, so that a manager that lies is tested without one. All
// in device pixels, in 32-bit arithmetic; only the request to the server is cut to its 16 bits.

#include "platform/base/types.h"

#include <cstdint>
#include <optional>
#include <span>

namespace display::x11 {

// How far a frame reaches beyond the client on each side.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The window manager's _NET_FRAME_EXTENTS (left, right, top, bottom), taken only while the
// frame they make around a client of that size fits on the work area.
std::optional<FrameExtents> PlausibleExtents(std::span<uint32_t const> words, base::Size client, base::Rect work);

// The part of the screen a window goes on: the primary monitor (the screen where none is known
// or it lies off the screen), and within it the work area of the current desktop where one is
// named that lies on it. desktop_area is _NET_WORKAREA's x, y, width and height.
base::Rect WorkArea(base::Size screen, std::optional<base::Rect> monitor, std::span<uint32_t const> desktop_area);

// The frame's top-left moved the least that puts its top-left, where the title bar is, inside
// the work area, and as much of the frame as fits.
base::Point KeepFrameInside(base::Point frame, base::Size size, base::Rect work);

// A coordinate of a request, on the protocol's 16 bits.
int16_t RequestCoordinate(int value);

}
