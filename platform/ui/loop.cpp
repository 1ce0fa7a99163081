// The loop: rounds of the posted queue, the display's input and due timers, then painting,
// presentation and the idle step, and a wait in the display while nothing is pending.

#include "platform/ui/application.h"

#include "platform/ui/internal.h"

#include <utility>

namespace ui {

namespace {

bool tree_needs_paint(Window const& w)
{
    if (!w.visible())
        return false;
    if (w.needs_paint())
        return true;
    for (auto const& c : state(w).children)
        if (tree_needs_paint(*c))
            return true;
    return false;
}

// Whether a top-level window has changes to present now. A window with a paint under way (a
// paint that runs a modal loop, say) waits until the paint returns: the screen never shows it
// half painted, and the loop does not spin on a presentation it may not make.
bool presentable(WindowState const& s)
{
    return s.display_id && !s.surface_dirty.empty() && s.paints_under_way == 0;
}

bool work_pending(Application::Impl& a)
{
    if (!a.queue.empty())
        return true;
    for (Window* top : top_level_windows(a)) {
        WindowState const& s = state(*top);
        if (tree_needs_paint(*top) || presentable(s))
            return true;
    }
    std::optional<uint32_t> const wait = next_timer_wait(a);
    return wait && *wait == 0;
}

// Paints the invalid windows of every top-level window; answers whether there were any.
bool paint_all(Application::Impl& a)
{
    bool any = false;
    for (Window* top : top_level_windows(a))
        if (IsWindow(top))
            any |= paint_tree(*top);
    return any;
}

// Hands each display window what changed in its top-level window's pixels.
void present_all(Application::Impl& a)
{
    for (Window* top : top_level_windows(a)) {
        WindowState& s = state(*top);
        if (!presentable(s))
            continue;
        Region changed = std::exchange(s.surface_dirty, {});
        changed.intersect(s.surface.bounds());
        if (!changed.empty())
            a.display->present(s.display_id, s.surface, changed.rects());
    }
}

// Handles what is queued now: posted messages first, then the display's input, then timers.
bool handle_messages(Application::Impl& a)
{
    bool any = false;
    for (size_t n = a.queue.size(); n > 0 && !a.queue.empty() && !a.terminated; --n) {
        PostedMessage const pm = a.queue.front();
        a.queue.pop_front();
        if (pm.msg == WM_QUIT) {
            a.terminated = true;
            break;
        }
        if (Window* w = pm.window)
            w->send(pm.msg, pm.wparam, pm.lparam);
        any = true;
    }
    while (!a.terminated) {
        std::optional<display::Event> e = a.display->poll_event();
        if (!e)
            break;
        handle_display_event(*e);
        any = true;
    }
    if (!a.terminated)
        any |= fire_due_timers(a);
    return any;
}

}

bool Application::pump()
{
    Impl& a = *m;
    bool did = false;
    // Paints wait until every message that is pending has been handled; a message that keeps
    // posting itself still lets a paint through now and then.
    for (int pass = 0; pass < 64 && !a.terminated; ++pass) {
        if (!handle_messages(a))
            break;
        did = true;
    }
    if (!a.terminated)
        did |= paint_all(a);
    if (!a.terminated)
        present_all(a);
    for (std::function<void()> const& work : std::exchange(m_after_present, {}))
        if (!a.terminated)
            work();
    if (on_idle && !a.terminated)
        on_idle();
    free_destroyed_windows(a);
    return did;
}

bool Application::run_until_idle(int max_rounds)
{
    for (int i = 0; i < max_rounds; ++i) {
        pump();
        if (m->terminated || !work_pending(*m))
            return true;
    }
    return false;
}

void Application::round(Window const* modal)
{
    Impl& a = *m;
    pump();
    if (a.terminated || work_pending(a) || (modal && !IsWindow(modal)))
        return;
    // Nothing to do: sleep in the display until input arrives or a timer is due.
    if (std::optional<display::Event> e = a.display->wait_event(next_timer_wait(a)))
        handle_display_event(*e);
}

int Application::run()
{
    while (!m->terminated)
        round();
    free_destroyed_windows(*m);
    return m->exit_code;
}

bool Application::run_modal(Window& window)
{
    Window* const owner = IsWindow(&window) ? window.owner() : nullptr;
    bool const disable = IsWindow(owner) && owner->enabled();
    if (disable)
        owner->enable(false);
    while (IsWindow(&window) && !m->terminated)
        round(&window);
    if (disable && IsWindow(owner))
        owner->enable(true);
    return !IsWindow(&window);
}

void Application::terminate(int exit_code)
{
    m->terminated = true;
    m->exit_code = exit_code;
}

bool Application::terminated() const { return m->terminated; }
int Application::exit_code() const { return m->exit_code; }

void PostQuitMessage(int exit_code)
{
    if (Application* a = Application::current())
        a->terminate(exit_code);
}

}
