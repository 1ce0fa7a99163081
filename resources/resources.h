#pragma once
// The program's resources, built into the executable and looked up by name.

#include "platform/display/display.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace chromoring {

// The bytes of the resource `name` (case-sensitive), or nothing when the program has none.
std::optional<std::span<uint8_t const>> FindResource(std::string_view name);

// The images of the group-icon resource `name` ("KAVL"), largest first as stored; empty when
// the program has no such icon or its data cannot be read.
std::vector<display::IconImage> LoadIconGroup(std::string_view name);

}
