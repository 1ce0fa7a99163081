#pragma once
// Where a window's events go: each made with the window's id, the modifiers held and the time
// of the message that makes it, and queued for the window system in the order they came.

#include "platform/display/win32/system.h"

#include <deque>
#include <utility>

namespace display::win32 {

struct EventSink {
    WindowId window = NoWindow;
    std::deque<Event>* out = nullptr;

    Event make(Event::Kind kind) const
    {
        Event e;
        e.kind = kind;
        e.window = window;
        e.modifiers = Modifiers();
        e.time_ms = uint32_t(GetMessageTime());
        return e;
    }

    void push(Event e) const { out->push_back(std::move(e)); }
    void push(Event::Kind kind) const { push(make(kind)); }
};

}
