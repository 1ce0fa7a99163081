#pragma once
// Keys through xkbcommon, opened when the first key arrives (keyboard_library.h): the server's
// keymap, read then and again after the server changes it; the text of a key from the modifiers
// its event carries; compose sequences (dead keys), whose table is loaded only when a key first
// starts one.

#include "platform/display/x11/connection.h"

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace display::x11 {

struct XkbLibrary;

struct KeyInput {
    uint32_t vk = 0;            // 0: a key the window system has no code for
    std::string text;           // UTF-8 typed by the press; empty for none
};

class Keyboard {
public:
    explicit Keyboard(Connection& connection);
    ~Keyboard();
    Keyboard(Keyboard const&) = delete;
    Keyboard& operator=(Keyboard const&) = delete;

    // A press or release of keycode with the core state bits of its event.
    KeyInput key(uint8_t keycode, uint16_t state, bool press);
    // Whether the event tells of a changed keymap; the next key reads it again.
    bool keymap_event(xcb_generic_event_t const& event);

private:
    bool ready();
    void load_keymap();
    std::string compose(uint32_t symbol, std::string text);

    struct Free {
        void operator()(xkb_context* p) const;
        void operator()(xkb_keymap* p) const;
        void operator()(xkb_state* p) const;
        void operator()(xkb_compose_table* p) const;
        void operator()(xkb_compose_state* p) const;
    };

    Connection& m_connection;
    XkbLibrary const* m_xkb = nullptr;   // opened by the first key
    bool m_set_up = false;
    bool m_unusable = false;
    bool m_stale = true;
    int32_t m_device = -1;
    uint8_t m_xkb_event = 0;
    std::unique_ptr<xkb_context, Free> m_context;
    std::unique_ptr<xkb_keymap, Free> m_keymap;
    std::unique_ptr<xkb_state, Free> m_state;
    bool m_compose_tried = false;
    std::unique_ptr<xkb_compose_table, Free> m_compose_table;
    std::unique_ptr<xkb_compose_state, Free> m_compose;
};

}
