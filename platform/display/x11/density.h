#pragma once
// The screen's density as the desktop sets it, and the integer scale that follows from it.
// Pure functions of the bytes the X server holds, so that they are tested without one.

#include "platform/display/scale.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace display::x11 {

using display::ScaleForDpi;   // the rule every backend shares

// The scale lowered until a window of window pixels, at that scale, fits on area (device
// pixels); at least 1.
int FittingScale(int scale, base::Size window, base::Size area);

// Xft.dpi from the text of the root window's resource database (RESOURCE_MANAGER).
std::optional<double> XftDpiFromResources(std::string_view resources);

// Xft/DPI from the settings daemon's _XSETTINGS_SETTINGS property; the daemon stores it in
// 1024ths of a dot per inch, -1 meaning "not set".
std::optional<double> XftDpiFromXSettings(std::span<uint8_t const> settings);

}
