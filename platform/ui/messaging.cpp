// Messages: sent at once, through the listener first, or posted to the queue the loop empties.

#include "platform/ui/internal.h"

namespace ui {

// An answer from the listener ends the message even when it holds 0; only nullopt lets the message
// go on to wnd_proc.
LRESULT Window::send(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (m->destroyed)
        return 0;
    if (m->listener)
        if (std::optional<LRESULT> answer = m->listener->message(*this, msg, wparam, lparam))
            return *answer;
    return wnd_proc(msg, wparam, lparam);
}

void Window::post(UINT msg, WPARAM wparam, LPARAM lparam) { PostMessageA(this, msg, wparam, lparam); }

LRESULT SendMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    // A window that IsWindow refuses gives 0, which a handler may also answer, so 0 alone does not
    // tell the two apart.
    return IsWindow(window) ? window->send(msg, wparam, lparam) : 0;
}

bool PostMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    Application::Impl* a = app_or_null();
    if (!a || !IsWindow(window))
        return false;
    a->queue.push_back({window, msg, wparam, lparam});
    return true;
}

}
