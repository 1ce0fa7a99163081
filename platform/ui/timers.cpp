// Timers: each due one sends WM_TIMER to its window, and the loop sleeps until the next is due.

#include "platform/ui/internal.h"

#include <algorithm>

namespace ui {

bool fire_due_timers(Application::Impl& a)
{
    uint32_t const now = a.display->now_ms();
    // Due timers are copied out first, because a WM_TIMER handler may call SetTimer or KillTimer
    // and change a.timers during the sends.
    std::vector<Timer> due;
    for (Timer& t : a.timers)
        if (int32_t(now - t.due) >= 0) {
            due.push_back(t);
            // Counted from now, not from the missed time, so a late loop sends one message and no
            // burst: interval 100, due 1000, now 1350 gives 1450.
            t.due = now + t.interval;
        }
    for (Timer const& t : due)
        if (Window* w = t.window)
            w->send(WM_TIMER, t.id);
    return !due.empty();
}

std::optional<uint32_t> next_timer_wait(Application::Impl const& a)
{
    if (a.timers.empty())
        return std::nullopt;
    uint32_t const now = a.display->now_ms();
    int32_t wait = INT32_MAX;
    for (Timer const& t : a.timers)
        wait = std::min(wait, int32_t(t.due - now));
    // An overdue timer has a negative wait, which becomes 0; nullopt is kept for having no timers
    // at all.
    return uint32_t(std::max(wait, 0));
}

uintptr_t SetTimer(Window* window, uintptr_t id, uint32_t elapse_ms)
{
    Application::Impl& a = app();
    if (!IsWindow(window))
        return 0;
    uint32_t const due = a.display->now_ms() + elapse_ms;
    // Setting a timer again under the same window and id restarts it with the new interval instead
    // of adding a second.
    for (Timer& t : a.timers)
        if (t.window.get() == window && t.id == id) {
            t.interval = elapse_ms;
            t.due = due;
            return id;
        }
    a.timers.push_back({window, id, elapse_ms, due});
    return id;
}

bool KillTimer(Window* window, uintptr_t id)
{
    Application::Impl* a = app_or_null();
    if (!a)
        return false;
    auto const before = a->timers.size();
    std::erase_if(a->timers, [&](Timer const& t) { return t.window.get() == window && t.id == id; });
    return a->timers.size() != before;
}

}
