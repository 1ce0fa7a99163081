// The top-level mirror: each visible top-level window has a window of its own on the display,
// opened, re-specified and closed as the top-level window changes.

#include "platform/gfx/charset.h"
#include "platform/ui/internal.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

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

}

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

}
