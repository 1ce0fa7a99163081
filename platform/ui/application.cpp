#include "platform/ui/application.h"

#include "platform/gfx/charset.h"
#include "platform/ui/internal.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

Application* g_current = nullptr;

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
    return uint32_t(std::max(wait, 0));
}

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

void collect_owned(Window& w, std::vector<Window*>& out)
{
    for (Window* o : state(w).owned) {
        out.push_back(o);
        collect_owned(*o, out);
    }
}

// What the display's window of top shows: the main window takes the application's caption
// (when there is one) and icons; a pop-up is a dialog above its owner.
display::WindowSpec spec_of(Application::Impl& a, Window& top)
{
    WindowState const& s = state(top);
    bool const main = &top == a.main.get();
    display::WindowSpec wanted;
    wanted.kind = (s.style & WS_POPUP) ? display::WindowSpec::Kind::Dialog : display::WindowSpec::Kind::Normal;
    wanted.owner = s.owner ? state(*s.owner).display_id : display::NoWindow;
    wanted.title = display_text(main && !a.title.empty() ? a.title : s.text);
    wanted.outer = s.rect;
    wanted.client = top.client_size();
    if (main)
        wanted.icons = a.icons;
    return wanted;
}

bool same_place(display::WindowSpec const& a, display::WindowSpec const& b)
{
    auto const same_icons = [](display::IconImage const& x, display::IconImage const& y) {
        return x.size == y.size && x.rgba == y.rgba;
    };
    return a.kind == b.kind && a.owner == b.owner && a.outer == b.outer && a.client == b.client &&
           std::equal(a.icons.begin(), a.icons.end(), b.icons.begin(), b.icons.end(), same_icons);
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

void Application::set_code_page(int code_page)
{
    m->code_page = code_page;
    for (Window* top : top_level_windows(*m))
        sync_display(*top);
}

int Application::code_page() const { return m->code_page; }

Application::~Application()
{
    // Owned windows go with their owners; the application window last of all.
    while (!m->top_levels.empty()) {
        Window* w = m->top_levels.back();
        if (w == m->app_window.get() && m->top_levels.size() > 1)
            w = m->top_levels[m->top_levels.size() - 2];
        DestroyWindow(w);
        std::erase(m->top_levels, w);
    }
    free_destroyed_windows(*m);
    g_current = nullptr;
}

Application* Application::current() { return g_current; }
display::Display& Application::display() { return *m->display; }
Window& Application::application_window()
{
    // Made by the first main form that asks for it: a run that only shows a message box
    // makes no window at all.
    if (!m->app_window.get()) {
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
    if (Window* w = m->app_window)
        w->set_text(title);
    if (Window* main = m->main)
        sync_display(*main);
}

std::string const& Application::title() const { return m->title; }

void Application::set_icons(std::vector<display::IconImage> icons)
{
    m->icons = std::move(icons);
    if (Window* main = m->main)
        sync_display(*main);
}

Window* Application::main_window() const { return m->main; }

void Application::set_main_window(Window* window)
{
    Window* const old = m->main;
    m->main = window;
    m->main_chosen = true;
    // The caption and the icons move from the old main window to the new one.
    if (old && old != window)
        sync_display(*old);
    if (IsWindow(window))
        sync_display(*window);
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

// ---------------------------------------------------------------------------------------------

std::vector<Window*> top_level_windows(Application::Impl& a)
{
    std::vector<Window*> out;
    for (Window* t : a.top_levels) {
        out.push_back(t);
        collect_owned(*t, out);
    }
    return out;
}

Window* shown_in(Application::Impl& a, display::WindowId id)
{
    if (!id)
        return nullptr;
    for (Window* top : top_level_windows(a))
        if (state(*top).display_id == id)
            return top;
    return nullptr;
}

uint8_t charset_of_code_page(int code_page)
{
    return code_page == 1251 ? gfx::RUSSIAN_CHARSET : gfx::ANSI_CHARSET;
}

std::string display_text(std::string_view bytes)
{
    Application::Impl* a = app_or_null();
    return gfx::AnsiToUtf8(bytes, charset_of_code_page(a ? a->code_page : kDefaultCodePage));
}

void close_display(Window& top)
{
    WindowState& s = state(top);
    if (!s.display_id)
        return;
    app().display->close_window(std::exchange(s.display_id, display::NoWindow));
}

void sync_display(Window& top)
{
    Application::Impl& a = app();
    WindowState& s = state(top);
    // The application window stands for the program, with nothing to show of its own.
    if (s.parent || s.destroyed || !top.visible() || &top == a.app_window.get()) {
        close_display(top);
        return;
    }
    display::WindowSpec wanted = spec_of(a, top);
    if (s.display_id && same_place(wanted, s.display_spec)) {
        if (wanted.title != s.display_spec.title)
            a.display->set_title(s.display_id, wanted.title);
        s.display_spec.title = std::move(wanted.title);
        return;
    }
    // A window placed or sized anew, or with new icons, is shown in a new display window.
    close_display(top);
    s.display_id = a.display->open_window(wanted);
    s.display_spec = std::move(wanted);
    s.surface_dirty = Region(s.surface.bounds());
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

int MessageBoxA(Window* owner, char const* text, char const* caption, UINT type)
{
    Application::Impl* a = app_or_null();
    if (!a)
        return 0;
    // The window system's own caption for a box without one.
    std::string_view const caption_bytes = caption ? caption : "Error";
    std::string_view const text_bytes = text ? text : "";
    Window* const top = IsWindow(owner) ? owner->top_level() : nullptr;
    display::WindowId const owner_id = top ? state(*top).display_id : display::NoWindow;
    if (a->display->native_message_box(owner_id, caption_bytes, text_bytes, a->code_page))
        return IDOK;
    return ShowMessageBox(top, text_bytes, caption_bytes, type);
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
