// The window table: every window's slot and generation, creation and destruction, and the
// references that read null once their window is gone.

#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"

#include <algorithm>

namespace ui {

namespace {

// The list of the tree that holds the window: its parent's children, its owner's owned windows,
// or the application's top-level windows.
std::vector<Window*>& list_of(Application::Impl& a, WindowState const& s)
{
    if (s.parent)
        return state(*s.parent).children;
    if (s.owner)
        return state(*s.owner).owned;
    return a.top_levels;
}

// A generation is never given twice, in any application: a reference to a window that is gone
// never finds another in its slot.
uint32_t new_generation()
{
    static uint32_t last = 0;
    return ++last;
}

// Puts a new window into the table and gives it its name there.
Window* enter(Application::Impl& a, std::unique_ptr<Window> made)
{
    uint32_t slot = 0;
    if (!a.free_slots.empty()) {
        slot = a.free_slots.back();
        a.free_slots.pop_back();
    } else {
        slot = uint32_t(a.slots.size());
        a.slots.emplace_back();
    }
    Window* w = made.get();
    WindowSlot& place = a.slots[slot];
    place = {std::move(made), new_generation(), true};
    a.live_windows.insert(w);
    state(*w).slot = slot;
    state(*w).generation = place.generation;
    return w;
}

void send_destroy(Window& w)
{
    w.send(WM_DESTROY);
    WindowState& s = state(w);
    // Copies: a handler may destroy further windows while this runs.
    std::vector<Window*> below = s.children;
    below.insert(below.end(), s.owned.begin(), s.owned.end());
    for (Window* c : below)
        if (IsWindow(c) && !state(*c).destroying)
            send_destroy(*c);
}

// From here on the window and all it holds are gone for every reference.
void mark_destroyed(Application::Impl& a, Window& w)
{
    WindowState& s = state(w);
    s.destroyed = true;
    a.slots[s.slot].live = false;
    a.live_windows.erase(&w);
    std::erase_if(a.timers, [&](Timer const& t) { return !t.window; });
    std::erase_if(a.queue, [&](PostedMessage const& m) { return !m.window; });
    if (!s.parent)
        close_display(w);
    for (Window* c : s.children)
        mark_destroyed(a, *c);
    for (Window* o : s.owned)
        mark_destroyed(a, *o);
}

}

Window* CreateWindowEx(uint32_t ex_style, std::string_view class_name, std::string_view text, uint32_t style,
                       Rect rect, Window* parent, int id)
{
    Application::Impl& a = app();
    WindowClass const* cls = FindClass(class_name);
    if (!cls)
        throw WindowError("CreateWindowEx: the window class \"" + std::string(class_name) + "\" is not registered");
    bool const child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(parent))
        throw WindowError("CreateWindowEx: a child window of class \"" + cls->name + "\" needs a parent window");
    if (parent && !IsWindow(parent))
        throw WindowError("CreateWindowEx: the owner of a \"" + cls->name + "\" window is not a window");
    std::unique_ptr<Window> made = cls->factory ? cls->factory() : std::make_unique<Window>();
    if (!made)
        throw WindowError("CreateWindowEx: the class \"" + cls->name + "\" made no window");

    Window* w = made.get();
    WindowState& s = state(*w);
    s.class_name = cls->name;
    s.class_style = cls->style;
    s.cursor = cls->cursor;
    s.background = cls->background;
    s.style = style;
    s.ex_style = ex_style;
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    s.rect = rect;
    s.text = std::string(text);
    s.id = id;
    if (child)
        s.parent = parent;
    else if (parent)
        s.owner = parent->top_level();
    enter(a, std::move(made));
    list_of(a, s).push_back(w);
    if (!child) {
        Size const size = w->client_size();
        s.surface = gfx::Bitmap(size.width, size.height);
        // A pop-up (a message box, say) is never the main window: it may come before it.
        if (!a.main.get() && !a.main_chosen && !a.making_app_window && !(style & WS_POPUP))
            a.main = w;
    }

    if (w->send(WM_CREATE) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    s.created = true;
    if (w->visible())
        reshape(*w, surface_rect(*w));
    AccessibleCreated(*w);
    return w;
}

void DestroyWindow(Window* w)
{
    // Destroying again from inside WM_DESTROY does nothing.
    if (!IsWindow(w) || state(*w).destroying)
        return;
    Application::Impl& a = app();
    WindowState& s = state(*w);
    s.destroying = true;
    bool const was_main = a.main.get() == w;
    AccessibleDestroying(*w);
    send_destroy(*w);
    mark_destroyed(a, *w);
    std::erase(list_of(a, s), w);
    if (s.parent && w->visible())
        invalidate_area(*s.parent, s.rect, true);
    if (was_main)
        a.terminated = true;
}

bool IsWindow(Window const* w)
{
    Application::Impl* a = app_or_null();
    if (!w || !a)
        return false;
    // By address: a pointer may name a window already freed.
    return a->live_windows.contains(w);
}

void free_destroyed_windows(Application::Impl& a)
{
    if (a.paints_under_way > 0)
        return;
    for (uint32_t i = 1; i < a.slots.size(); ++i) {
        WindowSlot& slot = a.slots[i];
        if (slot.live || !slot.window)
            continue;
        slot.window.reset();
        a.free_slots.push_back(i);
    }
}

WindowRef::WindowRef(Window* window)
{
    if (!window)
        return;
    m_slot = state(*window).slot;
    m_generation = state(*window).generation;
}

Window* WindowRef::get() const
{
    Application::Impl* a = app_or_null();
    if (!a || m_slot == 0 || m_slot >= a->slots.size())
        return nullptr;
    WindowSlot const& slot = a->slots[m_slot];
    return slot.live && slot.generation == m_generation ? slot.window.get() : nullptr;
}

}
