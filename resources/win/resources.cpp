// The program's resources on Windows: in the executable's own resource section, where the
// system and its shell find the icon too.

#include "resources/resources.h"

#include "resources/icon_file.h"

#define WIN32_LEAN_AND_MEAN   // min and max stay functions: the C++ library asks for that already
#include <windows.h>
#undef FindResource   // <windows.h>'s name for FindResourceA; ours is the program's own

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace chromoring {

namespace {

struct Search {
    std::string_view name;
    bool found = false;
};

// The system calls it back with the __stdcall convention, which no lambda has.
BOOL CALLBACK CompareName(HMODULE, LPCSTR, LPSTR found, LONG_PTR context)
{
    auto* const search = reinterpret_cast<Search*>(context);
    if (!IS_INTRESOURCE(found) && search->name == found)
        search->found = true;
    return !search->found;
}

// Whether the module has a group icon of exactly this name: the system's look-up ignores case.
bool HasGroupIcon(HMODULE module, std::string_view name)
{
    Search search{name};
    EnumResourceNamesA(module, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, &CompareName,
                       reinterpret_cast<LONG_PTR>(&search));
    return search.found;
}

std::span<uint8_t const> ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC const found = FindResourceA(module, name, type);
    HGLOBAL const loaded = found ? LoadResource(module, found) : nullptr;
    void const* const bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    return {static_cast<uint8_t const*>(bytes), SizeofResource(module, found)};
}

// The group as an icon file: the group's entries name their images by resource id, a file's
// by their place after the directory.
std::vector<uint8_t> IconFileOf(HMODULE module, std::span<uint8_t const> group)
{
    constexpr size_t kHeader = 6, kGroupEntry = 14, kFileEntry = 16;
    if (group.size() < kHeader)
        return {};
    uint16_t count = 0;
    std::memcpy(&count, group.data() + 4, 2);
    if (group.size() < kHeader + count * kGroupEntry)
        return {};
    std::vector<uint8_t> file(group.begin(), group.begin() + kHeader);
    std::vector<uint8_t> images;
    uint32_t offset = uint32_t(kHeader + count * kFileEntry);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t const* entry = group.data() + kHeader + i * kGroupEntry;
        uint16_t id = 0;
        std::memcpy(&id, entry + 12, 2);
        std::span<uint8_t const> const image = ResourceBytes(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3) /* RT_ICON */);
        uint32_t const size = uint32_t(image.size());
        file.insert(file.end(), entry, entry + 8);
        file.insert(file.end(), reinterpret_cast<uint8_t const*>(&size), reinterpret_cast<uint8_t const*>(&size) + 4);
        file.insert(file.end(), reinterpret_cast<uint8_t const*>(&offset),
                    reinterpret_cast<uint8_t const*>(&offset) + 4);
        images.insert(images.end(), image.begin(), image.end());
        offset += size;
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

}

std::optional<std::span<uint8_t const>> FindResource(std::string_view name)
{
    static std::map<std::string, std::vector<uint8_t>, std::less<>> files;
    if (auto const known = files.find(name); known != files.end())
        return std::span<uint8_t const>(known->second);
    HMODULE const module = GetModuleHandleA(nullptr);
    if (!HasGroupIcon(module, name))
        return std::nullopt;
    std::string const key(name);
    std::span<uint8_t const> const group = ResourceBytes(module, key.c_str(), MAKEINTRESOURCEA(14));
    std::vector<uint8_t> file = IconFileOf(module, group);
    if (file.empty())
        return std::nullopt;
    return std::span<uint8_t const>(files.emplace(key, std::move(file)).first->second);
}

}
