// The names the window system registers: window classes, and messages of the program's own.

#include "platform/ui/window.h"

#include <map>

namespace ui {

namespace {

// Folds only the ASCII letters A to Z, whatever the locale; other bytes pass unchanged and so
// still tell names apart.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Built on first use, so a class registered during another file's static initialization already
// finds the map and its "window" entry.
std::map<std::string, WindowClass>& class_registry()
{
    static std::map<std::string, WindowClass> registry = [] {
        std::map<std::string, WindowClass> r;
        r.emplace("window", WindowClass{"window", 0, nullptr});
        return r;
    }();
    return registry;
}

}

bool RegisterClass(WindowClass cls)
{
    if (cls.name.empty())
        return false;
    auto& registry = class_registry();
    std::string key = lower(cls.name);
    bool const fresh = registry.find(key) == registry.end();
    // Replacing assigns into the existing map node, so a pointer FindClass gave out earlier stays
    // valid but then shows the new class.
    registry.insert_or_assign(std::move(key), std::move(cls));
    return fresh;
}

WindowClass const* FindClass(std::string_view name)
{
    auto& registry = class_registry();
    auto it = registry.find(lower(name));
    return it == registry.end() ? nullptr : &it->second;
}

UINT RegisterWindowMessage(std::string_view name)
{
    static std::map<std::string, UINT> registered;
    if (name.empty())
        return 0;
    std::string key = lower(name);
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    // Nothing is erased from the map, so its size serves as the next number: the first name gets
    // 0xC000, the second 0xC001. Past 0xFFFF a new name gets 0 and is not stored, while known
    // names keep theirs.
    UINT const id = UINT(0xC000 + registered.size());
    if (id > 0xFFFF)
        return 0;
    registered.emplace(std::move(key), id);
    return id;
}

}
