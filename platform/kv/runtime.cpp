/*
 * Carries events and pin reads along links, behind one shared live flag, and keeps the queue of
 * work that waits for the start. Registering returns an object holding the handler's id;
 * destroying it withdraws the handler, whether still queued or in the batch being run.
 * RunStartHandlers moves the queue into a local batch and publishes it through Running so that
 * such a withdrawal can find it.
 */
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

struct StartHandler {
    uint64_t id = 0;
    std::function<void()> run;
};

std::vector<StartHandler>& StartHandlers()
{
    static std::vector<StartHandler> handlers;
    return handlers;
}

// The handlers being run by RunStartHandlers, taken out of the list.
std::vector<StartHandler>*& Running()
{
    static std::vector<StartHandler>* running = nullptr;
    return running;
}

// Empties the handler but keeps its entry, so the indexes of a batch being walked stay valid.
void Forget(std::vector<StartHandler>& handlers, uint64_t id)
{
    for (StartHandler& h : handlers)
        if (h.id == id)
            h.run = nullptr;
}

}

RuntimeScope::RuntimeScope() { Dispatch::stop(); }

RuntimeScope::~RuntimeScope()
{
    Dispatch::stop();
    StartHandlers().clear();
}

StartRegistration::~StartRegistration()
{
    // Ids count from 1, so 0 marks an object that was moved from or never registered.
    if (!m_id)
        return;
    Forget(StartHandlers(), m_id);
    std::erase_if(StartHandlers(), [](StartHandler const& h) { return !h.run; });
    if (Running())
        Forget(*Running(), m_id);   // the walk is under way: it skips the empty handler
}

StartRegistration& StartRegistration::operator=(StartRegistration&& other) noexcept
{
    if (this != &other) {
        // The inner exchange takes the other's id and leaves 0 there; the outer stores it and
        // yields the old id, which gone withdraws on leaving the block.
        StartRegistration gone(std::exchange(m_id, std::exchange(other.m_id, 0)));
    }
    return *this;
}

StartRegistration RegisterStartHandler(std::function<void()> handler)
{
    static uint64_t last = 0;
    StartHandlers().push_back({++last, std::move(handler)});
    return StartRegistration(last);
}

void RunStartHandlers()
{
    // Taken out before running, so a handler that registers another cannot disturb the walk.
    while (!StartHandlers().empty()) {
        std::vector<StartHandler> pending = std::move(StartHandlers());
        StartHandlers().clear();
        // Its destructor clears Running even when a handler throws, so no pointer to a dead batch
        // remains.
        struct Walk {
            explicit Walk(std::vector<StartHandler>& batch) { Running() = &batch; }
            ~Walk() { Running() = nullptr; }
        } const walk(pending);
        for (size_t i = 0; i < pending.size(); ++i)
            if (std::function<void()> const run = pending[i].run)   // a copy: its registration may end while it runs
                run();
    }
}

}
