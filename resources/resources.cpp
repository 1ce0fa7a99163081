#include "resources/resources.h"

#include "resources/icon_file.h"

#include <cstddef>

namespace chromoring {

namespace embedded {
extern uint8_t const kavl_ico[];
extern size_t const kavl_ico_size;
}

namespace {

struct Entry {
    std::string_view name;
    uint8_t const* bytes;
    size_t const* size;
};

Entry const Table[] = {
    {"KAVL", embedded::kavl_ico, &embedded::kavl_ico_size},   // the group icon of the main window
};

}

std::optional<std::span<uint8_t const>> FindResource(std::string_view name)
{
    for (Entry const& entry : Table) {
        if (entry.name == name)
            return std::span<uint8_t const>(entry.bytes, *entry.size);
    }
    return std::nullopt;
}

std::vector<display::IconImage> LoadIconGroup(std::string_view name)
{
    auto const bytes = FindResource(name);
    return bytes ? ParseIconGroup(*bytes) : std::vector<display::IconImage>{};
}

}
