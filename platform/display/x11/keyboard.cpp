/*
 * Turns a keycode and the state bits of its event into a virtual key and the text typed. key()
 * first asks ready(), which sets up the library and XKB once and has load_keymap() read the keymap
 * whenever m_stale is set. keymap_event() only sets that mark, so several changes in a row cost
 * one read at the next key. The text of a press then passes through compose(), which may hold it
 * back or replace it.
 */
#include "platform/display/x11/keyboard.h"

#include "platform/display/x11/keysyms.h"

#include "platform/display/x11/keyboard_library.h"

#include <cstdlib>

namespace display::x11 {

namespace {

// The locale whose compose table applies, as the C library would choose it for LC_CTYPE.
char const* ComposeLocale()
{
    for (char const* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        char const* value = std::getenv(name);
        // A variable set to empty text counts as unset, and the next one is tried.
        if (value && *value)
            return value;
    }
    return "C";
}

constexpr uint16_t kControlMask = 4;   // the core protocol's Control state bit

// Control characters are keys, not text.
bool Printable(std::string const& text)
{
    // The first byte is enough: in UTF-8 a character beyond ASCII starts at 0x80 or above. Without
    // the cast such a byte would be negative where char is signed, and accented letters would be
    // refused.
    return !text.empty() && uint8_t(text[0]) >= 0x20 && text[0] != 0x7f;
}

}

// Each of these exists only once the library was opened.
void Keyboard::Free::operator()(xkb_context* p) const { OpenXkbLibrary()->context_unref(p); }
void Keyboard::Free::operator()(xkb_keymap* p) const { OpenXkbLibrary()->keymap_unref(p); }
void Keyboard::Free::operator()(xkb_state* p) const { OpenXkbLibrary()->state_unref(p); }
void Keyboard::Free::operator()(xkb_compose_table* p) const { OpenXkbLibrary()->compose_table_unref(p); }
void Keyboard::Free::operator()(xkb_compose_state* p) const { OpenXkbLibrary()->compose_state_unref(p); }

Keyboard::Keyboard(Connection& connection) : m_connection(connection) {}

Keyboard::~Keyboard() = default;

// Answers whether m_state can be used. A failed setup sets m_unusable for good, so later keys
// return at once instead of trying again.
bool Keyboard::ready()
{
    if (m_unusable)
        return false;
    if (!m_set_up) {
        m_set_up = true;
        m_xkb = OpenXkbLibrary();
        if (!m_xkb) {
            m_unusable = true;
            return false;
        }
        xcb_connection_t* c = m_connection.get();
        uint8_t first_event = 0;
        if (!m_xkb->setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &first_event,
                                         nullptr)) {
            m_unusable = true;
            return false;
        }
        // XKB sends its events under this one code, which the server assigns; keymap_event
        // compares against it.
        m_xkb_event = first_event;
        if (xcb_query_extension_reply_t const* xkb = xcb_get_extension_data(c, m_xkb->xcb_xkb_id))
            m_connection.name_extension(xkb->major_opcode, "XKEYBOARD");
        m_device = m_xkb->get_core_keyboard_device_id(c);
        m_context.reset(m_xkb->context_new(XKB_CONTEXT_NO_FLAGS));
        if (m_device < 0 || !m_context) {
            m_unusable = true;
            return false;
        }
        uint16_t const changes = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        m_xkb->select_events(c, uint16_t(m_device), changes, 0, changes, 0xffff, 0xffff, nullptr);
        // Held keys repeat as presses alone, as the window system's keys do.
        xcb_discard_reply(c, m_xkb->per_client_flags(c, uint16_t(m_device),
                                                      XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                      XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                                 .sequence);
    }
    // m_stale starts out true, so the first key reads the keymap here.
    if (m_stale)
        load_keymap();
    return m_state != nullptr;
}

void Keyboard::load_keymap()
{
    // Cleared even if the read fails: the next attempt waits for another keymap event rather than
    // being made at the next key.
    m_stale = false;
    xkb_keymap* keymap = m_xkb->keymap_new_from_device(m_context.get(), m_connection.get(), m_device,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A lost server also yields no keymap; this ends the process in that case, so a null below
    // means only that the keymap could not be had.
    m_connection.check_alive();
    if (!keymap)
        return;   // the last keymap stays
    // The old state holds its own reference to the old keymap, so it stays valid until it is
    // replaced on the next line.
    m_keymap.reset(keymap);
    m_state.reset(m_xkb->state_new(keymap));
}

bool Keyboard::keymap_event(xcb_generic_event_t const& event)
{
    // The top bit only marks an event sent by another client.
    uint8_t const type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        m_stale = true;
        return true;
    }
    // Before the setup m_xkb_event is 0 and no XKB event is recognised; nothing is lost, as
    // m_stale is still true then.
    if (m_xkb_event == 0 || type != m_xkb_event)
        return false;
    uint8_t const kind = reinterpret_cast<uint8_t const*>(&event)[1];   // XKB's own event code
    if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
        m_stale = true;
    // Other XKB events are claimed too, though they leave the keymap as it is.
    return true;
}

KeyInput Keyboard::key(uint8_t keycode, uint16_t state, bool press)
{
    KeyInput input;
    if (!ready())
        return input;
    // The event's own state, not a tracked one: keys sent by other programs carry theirs.
    uint32_t const group = (state >> 13) & 3;
    // The low 8 bits are the modifiers, bits 13 and 14 the layout; the pointer buttons between
    // them are left out. A state of 0x2004 gives Control with layout 1.
    m_xkb->state_update_mask(m_state.get(), state & 0xff, 0, 0, 0, 0, group);
    xkb_layout_index_t const layout = m_xkb->state_key_get_layout(m_state.get(), keycode);
    xkb_keysym_t const* syms = nullptr;
    xkb_keysym_t base = 0;
    // Level 0 is the key without Shift. A key with no symbol there leaves base at 0.
    if (layout != XKB_LAYOUT_INVALID && m_xkb->keymap_key_get_syms_by_level(m_keymap.get(), keycode, layout, 0, &syms) > 0)
        base = syms[0];
    xkb_keysym_t const now = m_xkb->state_key_get_one_sym(m_state.get(), keycode);
    input.vk = VirtualKeyOfSymbol(base, now);
    // A layout without Latin letters (Cyrillic, Greek): the key of the first layout decides,
    // or where the key lies when that one has none either.
    if (input.vk == 0 && layout != 0 && m_xkb->keymap_key_get_syms_by_level(m_keymap.get(), keycode, 0, 0, &syms) > 0)
        input.vk = VirtualKeyOfSymbol(syms[0], syms[0]);
    if (input.vk == 0)
        input.vk = VirtualKeyOfPosition(keycode);
    // A release stops here and never reaches compose(), so letting go of a dead key does not
    // disturb the sequence it began.
    if (!press)
        return input;
    char buffer[64];
    int const n = m_xkb->state_key_get_utf8(m_state.get(), keycode, buffer, sizeof buffer);
    // The library answers the length needed even when the buffer is too small; text that was cut
    // off is dropped whole.
    std::string text = n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
    // Called before the Ctrl test, so a key pressed with Ctrl still advances or cancels a sequence
    // under way.
    text = compose(now, std::move(text));
    // With Ctrl a key is a command, not typing; AltGr (a level shift of its own) still types.
    if (Printable(text) && !(state & kControlMask))
        input.text = std::move(text);
    return input;
}

// Answers the text to type in place of the given one: the same outside a sequence, nothing within
// one, and the result at its end. With a table that has the pair, a dead acute gives nothing and
// the e after it gives é.
std::string Keyboard::compose(uint32_t symbol, std::string text)
{
    // One attempt only: if no table loads, m_compose stays null and text passes through unchanged
    // from then on.
    if (!m_compose && StartsCompose(symbol) && !m_compose_tried) {
        m_compose_tried = true;
        xkb_compose_table* table = m_xkb->compose_table_new_from_locale(m_context.get(), ComposeLocale(),
                                                                     XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (!table)
            table = m_xkb->compose_table_new_from_locale(m_context.get(), "C.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table) {
            m_compose_table.reset(table);
            m_compose.reset(m_xkb->compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS));
        }
    }
    // Modifier keys are ignored by the feed, so pressing Shift between a dead key and its letter
    // keeps the sequence going.
    if (!m_compose || m_xkb->compose_state_feed(m_compose.get(), symbol) == XKB_COMPOSE_FEED_IGNORED)
        return text;
    switch (m_xkb->compose_state_get_status(m_compose.get())) {
    case XKB_COMPOSE_COMPOSING:
        return {};
    case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        int const n = m_xkb->compose_state_get_utf8(m_compose.get(), buffer, sizeof buffer);
        // Must follow the reading of the text, which the reset discards.
        m_xkb->compose_state_reset(m_compose.get());
        return n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
    }
    // The key that breaks a sequence types nothing itself; the reset lets the next one start
    // afresh.
    case XKB_COMPOSE_CANCELLED:
        m_xkb->compose_state_reset(m_compose.get());
        return {};
    case XKB_COMPOSE_NOTHING:
    default:
        return text;
    }
}

}
