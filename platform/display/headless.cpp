#include "platform/display/headless.h"

#include <stdexcept>

namespace display {

HeadlessDisplay::HeadlessDisplay(Size screen)
    : m_screen(screen)
{
}

void HeadlessDisplay::open_window(WindowSpec const& window)
{
    if (!m_open || window.client != m_window.client)
        m_pixels = gfx::Bitmap(window.client.width, window.client.height);
    m_window = window;
    m_open = true;
}

void HeadlessDisplay::set_title(std::string const& title_utf8) { m_window.title = title_utf8; }

void HeadlessDisplay::close_window() { m_open = false; }

void HeadlessDisplay::present(gfx::Bitmap const& pixels, std::span<Rect const> changed)
{
    if (!m_open)
        return;
    if (m_pixels.size() != pixels.size())
        m_pixels = gfx::Bitmap(pixels.width(), pixels.height());
    // Only the changed parts reach the screen, as on a real one.
    for (Rect const r : changed)
        m_pixels.copy_from(pixels, r, r.left, r.top, m_pixels.bounds());
    m_last_presented.assign(changed.begin(), changed.end());
    ++m_present_count;
}

std::optional<Event> HeadlessDisplay::wait_event(std::optional<uint32_t> timeout_ms)
{
    if (m_queue.empty() && timeout_ms) {
        m_now += *timeout_ms;
        return std::nullopt;
    }
    if (m_queue.empty() && on_starved)
        on_starved(*this);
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
    return e;
}

void HeadlessDisplay::set_clipboard_text(std::string const& utf8)
{
    m_clipboard = utf8;
    m_clipboard_writes.push_back(utf8);
}

void HeadlessDisplay::message_box(std::string const& caption_utf8, std::string const& text_utf8)
{
    m_boxes.push_back({caption_utf8, text_utf8});
}

void HeadlessDisplay::push(Event event)
{
    event.time_ms = m_now;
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

}

void HeadlessDisplay::move(int x, int y) { push(mouse_event(Event::Kind::MouseMove, x, y, ButtonNone, m_held)); }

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
    Event e = mouse_event(Event::Kind::MouseWheel, x, y, ButtonNone, m_held);
    e.wheel = notches;
    push(std::move(e));
}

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

void HeadlessDisplay::type(std::string const& utf8)
{
    Event e;
    e.kind = Event::Kind::Text;
    e.text = utf8;
    e.modifiers = m_held;
    push(std::move(e));
}

void HeadlessDisplay::close()
{
    Event e;
    e.kind = Event::Kind::Close;
    push(std::move(e));
}

void HeadlessDisplay::expose()
{
    Event e;
    e.kind = Event::Kind::Expose;
    push(std::move(e));
}

}
