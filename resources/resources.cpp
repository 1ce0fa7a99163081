// The program's resources built into the executable as byte arrays (see CMakeLists.txt).

#include "resources/resources.h"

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

}
