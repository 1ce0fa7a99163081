#include "platform/ui/application.h"

#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"

#include <utility>

namespace ui {

namespace {

// Set as the constructor's last step, so a constructor that throws leaves an existing application
// current.
Application* g_current = nullptr;

}

// For callers that have an answer without an application, such as GetSystemMetrics; those that
// cannot work without one use app(), which throws.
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
    m->accessible = std::make_unique<AccessibleWindows>();
    g_current = this;
    m->display->set_accessible_tree(m->accessible.get());
}

// Display titles are converted through the code page, so each top-level window is synced again.
// Where only the title differs, the display window stays open.
void Application::set_code_page(int code_page)
{
    m->code_page = code_page;
    for (Window* top : top_level_windows(*m))
        sync_display(*top);
}

int Application::code_page() const { return m->code_page; }

Application::~Application()
{
    m->display->set_accessible_tree(nullptr);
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
        // True only while the creation runs. The catch clears it before passing the failure on, so
        // a later call can try again.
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

// The title is kept even when no application window exists yet, and is used when one is made. An
// empty title gives the main window its own text back on the display.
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
    // Assigned before the syncs below, because spec_of() asks a.main which window gets the caption
    // and icons.
    m->main = window;
    m->main_chosen = true;
    // The caption and the icons move from the old main window to the new one.
    if (old && old != window)
        sync_display(*old);
    if (IsWindow(window))
        sync_display(*window);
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

}
