#include "resources/icon_file.h"
#include "resources/resources.h"

namespace chromoring {

// The same reader for every platform, whichever way the bytes are kept.
std::vector<display::IconImage> LoadIconGroup(std::string_view name)
{
    auto const bytes = FindResource(name);
    return bytes ? ParseIconGroup(*bytes) : std::vector<display::IconImage>{};
}

}
