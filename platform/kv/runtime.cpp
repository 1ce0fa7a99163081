#include "platform/kv/runtime.h"

#include <utility>
#include <vector>

namespace kv {

bool Dispatch::s_live = false;

bool Dispatch::live() { return s_live; }
void Dispatch::start() { s_live = true; }
void Dispatch::stop() { s_live = false; }

void Fire(TEventLink const& link, TData const& data)
{
    if (!Dispatch::live() || !link.linked())
        return;
    TData copy = data;
    (link.target->*link.method)(copy, link.index);
}

TData ReadPin(TEventLink const& link)
{
    TData data;
    if (Dispatch::live() && link.linked())
        (link.target->*link.method)(data, link.index);
    return data;
}

namespace {

std::vector<std::function<void()>>& StartHandlers()
{
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

}

void RegisterStartHandler(std::function<void()> handler)
{
    StartHandlers().push_back(std::move(handler));
}

void RunStartHandlers()
{
    // Taken out before running, so a handler that registers another cannot disturb the walk.
    while (!StartHandlers().empty()) {
        std::vector<std::function<void()>> pending = std::move(StartHandlers());
        StartHandlers().clear();
        for (auto& handler : pending)
            if (handler)
                handler();
    }
}

}
