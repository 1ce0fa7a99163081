#include "platform/ui/application.h"

#include "platform/gfx/charset.h"
#include "platform/ui/internal.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

Application* g_current = nullptr;

// The program's own text is Windows-1251.
std::string to_utf8(std::string_view ansi) { return gfx::AnsiToUtf8(ansi, gfx::RUSSIAN_CHARSET); }

bool fire_due_timers(Application::Impl& a)
{
    uint32_t const now = a.display->now_ms();
    std::vector<Timer> due;
    for (Timer& t : a.timers)
        if (int32_t(now - t.due) >= 0) {
            due.push_back(t);
            t.due = now + t.interval;
        }
    for (Timer const& t : due)
        if (IsWindow(t.window))
            t.window->send(WM_TIMER, t.id);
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
    return uint32_t(std::max(wait, 0));
}

bool tree_needs_paint(Window& w)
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

bool work_pending(Application::Impl& a)
{
    if (!a.queue.empty() || (IsWindow(a.main) && tree_needs_paint(*a.main)))
        return true;
    if (IsWindow(a.main) && a.window_open && !state(*a.main).surface_dirty.empty())
        return true;
    std::optional<uint32_t> const wait = next_timer_wait(a);
    return wait && *wait == 0;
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
        if (IsWindow(pm.window))
            pm.window->send(pm.msg, pm.wparam, pm.lparam);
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

Application::Impl* app_or_null() { return g_current ? &g_current->impl() : nullptr; }

Application::Impl& app()
{
    if (!g_current)
        throw WindowError("the window system needs a ui::Application, and none exists");
    return g_current->impl();
}

Application::Application(std::unique_ptr<display::Display> display)
    : m(std::make_unique<Impl>())
{
    if (g_current)
        throw WindowError("a ui::Application exists already");
    if (!display)
        throw WindowError("a ui::Application needs a display");
    m->display = std::move(display);
    g_current = this;
}

Application::~Application()
{
    // Owned windows go with their owners; the application window last of all.
    while (!m->top_levels.empty()) {
        Window* w = m->top_levels.back().get();
        if (w == m->app_window && m->top_levels.size() > 1)
            w = m->top_levels[m->top_levels.size() - 2].get();
        DestroyWindow(w);
        std::erase_if(m->top_levels, [&](auto const& p) { return p.get() == w; });
    }
    m->graveyard.clear();
    g_current = nullptr;
}

Application* Application::current() { return g_current; }
display::Display& Application::display() { return *m->display; }
Window& Application::application_window()
{
    // Made by the first main form that asks for it: a run that only shows a message box
    // makes no window at all.
    if (!m->app_window) {
        m->making_app_window = true;
        try {
            m->app_window = CreateWindowEx(0, "window", m->title, WS_OVERLAPPED, {}, nullptr);
        } catch (...) {
            m->making_app_window = false;
            throw;
        }
        m->making_app_window = false;
    }
    return *m->app_window;
}

void Application::set_title(std::string_view title)
{
    m->title = std::string(title);
    if (m->app_window)
        m->app_window->set_text(title);
    if (m->window_open)
        m->display->set_title(to_utf8(m->title));
}

std::string const& Application::title() const { return m->title; }

void Application::set_icons(std::vector<display::IconImage> icons)
{
    m->icons = std::move(icons);
    if (m->window_open) {
        m->window_open = false;
        sync_display_window();
    }
}

Window* Application::main_window() const { return IsWindow(m->main) ? m->main : nullptr; }

void Application::set_main_window(Window* window)
{
    if (m->window_open && m->main != window) {
        m->display->close_window();
        m->window_open = false;
    }
    m->main = window;
    m->main_chosen = true;
    sync_display_window();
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
    if (!a.terminated && IsWindow(a.main))
        did |= paint_tree(*a.main);
    if (!a.terminated)
        present_main();
    if (on_idle && !a.terminated)
        on_idle();
    a.graveyard.clear();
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

int Application::run()
{
    Impl& a = *m;
    while (!a.terminated) {
        pump();
        if (a.terminated || work_pending(a))
            continue;
        // Nothing to do: sleep in the display until input arrives or a timer is due.
        if (std::optional<display::Event> e = a.display->wait_event(next_timer_wait(a)))
            handle_display_event(*e);
    }
    a.graveyard.clear();
    return a.exit_code;
}

void Application::terminate(int exit_code)
{
    m->terminated = true;
    m->exit_code = exit_code;
}

bool Application::terminated() const { return m->terminated; }
int Application::exit_code() const { return m->exit_code; }

// ---------------------------------------------------------------------------------------------

void sync_display_window()
{
    Application::Impl& a = app();
    Window* main = IsWindow(a.main) ? a.main : nullptr;
    if (!main || !main->visible()) {
        if (a.window_open)
            a.display->close_window();
        a.window_open = false;
        return;
    }
    display::WindowSpec window;
    window.title = to_utf8(a.title.empty() ? main->text() : a.title);
    window.outer = main->window_rect();
    window.client = main->client_size();
    window.icons = a.icons;
    a.display->open_window(window);
    a.window_open = true;
    WindowState& s = state(*main);
    s.surface_dirty = Region(s.surface.bounds());
}

void present_main()
{
    Application::Impl& a = app();
    if (!a.window_open || !IsWindow(a.main))
        return;
    WindowState& s = state(*a.main);
    Region changed = std::exchange(s.surface_dirty, {});
    changed.intersect(s.surface.bounds());
    if (!changed.empty())
        a.display->present(s.surface, changed.rects());
}

void PostQuitMessage(int exit_code)
{
    if (Application* a = Application::current())
        a->terminate(exit_code);
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        Application::Impl* a = app_or_null();
        if (!a)
            return 0;
        Size const s = a->display->screen_size();
        return index == SM_CXSCREEN ? s.width : s.height;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return kDoubleClickWidth;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

int MessageBoxA(Window*, char const* text, char const* caption, UINT)
{
    Application::Impl* a = app_or_null();
    if (!a)
        return 0;
    // The window system's own caption for a box without one.
    a->display->message_box(to_utf8(caption ? caption : "Error"), to_utf8(text ? text : ""));
    return IDOK;
}

void SetClipboardText(std::string const& utf8)
{
    if (Application::Impl* a = app_or_null())
        a->display->set_clipboard_text(utf8);
}

std::string GetClipboardText()
{
    Application::Impl* a = app_or_null();
    return a ? a->display->clipboard_text() : std::string();
}

uintptr_t SetTimer(Window* window, uintptr_t id, uint32_t elapse_ms)
{
    Application::Impl& a = app();
    if (!IsWindow(window))
        return 0;
    uint32_t const due = a.display->now_ms() + elapse_ms;
    for (Timer& t : a.timers)
        if (t.window == window && t.id == id) {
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
    std::erase_if(a->timers, [&](Timer const& t) { return t.window == window && t.id == id; });
    return a->timers.size() != before;
}

}
