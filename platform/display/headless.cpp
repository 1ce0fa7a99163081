/*
 * Stands in for a screen with plain memory: windows live in a list that only grows, and input
 * waits in a queue until the window system takes it. The input helpers build an Event and hand it
 * to push, which stamps it; wait_event and poll_event take events out in the same order. present
 * copies pixels into the window's record, where state and the readers built on it look. Nothing
 * here sleeps, so time passes only on the fake clock.
 */
#include "platform/display/headless.h"

#include <stdexcept>

namespace display {

HeadlessDisplay::HeadlessDisplay(Size screen)
    : m_screen(screen)
{
}

HeadlessDisplay::Window* HeadlessDisplay::find(WindowId id)
{
    for (Window& w : m_windows)
        if (w.id == id)
            return &w;
    return nullptr;
}

WindowId HeadlessDisplay::open_window(WindowSpec const& wanted)
{
    Window w;
    // Records are never erased, so the count plus one is a fresh id, never 0 and never reused:
    // after two windows were opened and closed, the next still gets 3.
    w.id = WindowId(m_windows.size() + 1);
    w.open = true;
    w.wanted = wanted;
    w.pixels = gfx::Bitmap(wanted.client.width, wanted.client.height);
    m_windows.push_back(std::move(w));
    return m_windows.back().id;
}

void HeadlessDisplay::close_window(WindowId id)
{
    // The record stays, with its title, pixels and present count, so a test can still read a
    // window after it has closed.
    if (Window* w = find(id))
        w->open = false;
}

void HeadlessDisplay::set_title(WindowId id, std::string const& title_utf8)
{
    if (Window* w = find(id); w && w->open)
        w->wanted.title = title_utf8;
}

void HeadlessDisplay::present(WindowId id, gfx::Bitmap const& pixels, std::span<Rect const> changed)
{
    Window* w = find(id);
    if (!w || !w->open)
        return;
    // A bitmap of another size starts afresh: what lies outside the changed rectangles does not
    // carry over from earlier presents.
    if (w->pixels.size() != pixels.size())
        w->pixels = gfx::Bitmap(pixels.width(), pixels.height());
    // Only the changed parts reach the screen, as on a real one.
    for (Rect const r : changed)
        w->pixels.copy_from(pixels, r, r.left, r.top, w->pixels.bounds());
    // A present with no changed rectangles still counts, and leaves this list empty.
    w->last_presented.assign(changed.begin(), changed.end());
    ++w->present_count;
}

std::vector<WindowId> HeadlessDisplay::open_windows() const
{
    std::vector<WindowId> ids;
    for (Window const& w : m_windows)
        if (w.open)
            ids.push_back(w.id);
    return ids;
}

WindowId HeadlessDisplay::current_window() const
{
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if (it->open)
            return it->id;
    return m_windows.empty() ? NoWindow : m_windows.back().id;
}

bool HeadlessDisplay::window_open() const { return !open_windows().empty(); }

bool HeadlessDisplay::window_open(WindowId id) const
{
    for (Window const& w : m_windows)
        if (w.id == id)
            return w.open;
    return false;
}

HeadlessDisplay::Window const& HeadlessDisplay::state(WindowId id) const
{
    // The reference returned points into the vector, so a later open_window may invalidate it;
    // fetch it again afterwards.
    WindowId const wanted = id == NoWindow ? current_window() : id;
    for (Window const& w : m_windows)
        if (w.id == wanted)
            return w;
    throw std::out_of_range("headless display: no window " + std::to_string(wanted) + " was opened");
}

std::optional<Event> HeadlessDisplay::wait_event(std::optional<uint32_t> timeout_ms)
{
    if (m_queue.empty() && timeout_ms) {
        // The whole timeout elapses in one step: at 1000, a wait of 250 returns at once with the
        // clock at 1250. on_starved is not called on this path.
        m_now += *timeout_ms;
        return std::nullopt;
    }
    if (m_queue.empty() && on_starved)
        on_starved(*this);
    // Tested again because the callback may have queued something.
    if (m_queue.empty())
        throw std::runtime_error("headless display: the loop waits for input, and none will come");
    return poll_event();
}

std::optional<Event> HeadlessDisplay::poll_event()
{
    if (m_queue.empty())
        return std::nullopt;
    Event e = std::move(m_queue.front());
    m_queue.pop_front();
    // Input aimed at no window in particular goes to the current one as it is taken: input
    // queued before a window opened reaches that window.
    if (e.window == NoWindow)
        e.window = current_window();
    return e;
}

void HeadlessDisplay::set_clipboard_text(std::string const& utf8)
{
    m_clipboard = utf8;
    m_clipboard_writes.push_back(utf8);
}

void HeadlessDisplay::push(Event event)
{
    event.time_ms = m_now;
    // With no input window set, the event stays unaimed here and poll_event picks its window.
    if (event.window == NoWindow)
        event.window = m_input_window;
    m_queue.push_back(std::move(event));
}

namespace {

Event mouse_event(Event::Kind kind, int x, int y, Button button, uint32_t modifiers)
{
    Event e;
    e.kind = kind;
    e.pos = {x, y};
    e.button = button;
    e.modifiers = modifiers;
    return e;
}

Event key_event(Event::Kind kind, uint32_t vk, uint32_t modifiers)
{
    Event e;
    e.kind = kind;
    e.key = vk;
    e.modifiers = modifiers;
    return e;
}

Event plain_event(Event::Kind kind)
{
    Event e;
    e.kind = kind;
    return e;
}

}

void HeadlessDisplay::move(int x, int y) { push(mouse_event(Event::Kind::MouseMove, x, y, Button::None, m_held)); }

void HeadlessDisplay::press(int x, int y, Button button)
{
    push(mouse_event(Event::Kind::MouseDown, x, y, button, m_held));
}

void HeadlessDisplay::release(int x, int y, Button button)
{
    push(mouse_event(Event::Kind::MouseUp, x, y, button, m_held));
}

void HeadlessDisplay::click(int x, int y, Button button)
{
    move(x, y);
    press(x, y, button);
    release(x, y, button);
}

void HeadlessDisplay::wheel(int x, int y, int notches)
{
    Event e = mouse_event(Event::Kind::MouseWheel, x, y, Button::None, m_held);
    e.wheel = notches;
    push(std::move(e));
}

// The modifiers come from the argument alone; those set with hold_modifiers do not apply to keys.
void HeadlessDisplay::key_down(uint32_t vk, uint32_t modifiers)
{
    push(key_event(Event::Kind::KeyDown, vk, modifiers));
}

void HeadlessDisplay::key_up(uint32_t vk, uint32_t modifiers)
{
    push(key_event(Event::Kind::KeyUp, vk, modifiers));
}

void HeadlessDisplay::key(uint32_t vk, uint32_t modifiers)
{
    key_down(vk, modifiers);
    key_up(vk, modifiers);
}

// The whole string travels as one Text event, with no key events around it.
void HeadlessDisplay::type(std::string const& utf8)
{
    Event e = plain_event(Event::Kind::Text);
    e.text = utf8;
    e.modifiers = m_held;
    push(std::move(e));
}

// Only queues the request: the window counts as open until close_window is called for it.
void HeadlessDisplay::close() { push(plain_event(Event::Kind::Close)); }

void HeadlessDisplay::expose() { push(plain_event(Event::Kind::Expose)); }

}
