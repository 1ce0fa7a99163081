// A small program of the window system for the end-to-end test in a real X server.
//
//   ui_e2e_probe               opens "Chromoring window test" with a coloured child and
//                              prints what the child receives, one line each, until closed
//   ui_e2e_probe --box         shows a message box before any window exists, exits 0 once dismissed
//   ui_e2e_probe --close WID   asks the X window WID to close, the way a window manager's
//                              close button does (WM_DELETE_WINDOW), and exits
#include "platform/display/sdl/sdl_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int SendCloseRequest(char const* window_text)
{
    char* end = nullptr;
    unsigned long const window = std::strtoul(window_text, &end, 0);
    if (!end || *end || window == 0) {
        std::fprintf(stderr, "ui_e2e_probe: not a window id: %s\n", window_text);
        return 2;
    }
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "ui_e2e_probe: cannot connect to the X server\n");
        return 2;
    }
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &ev);
    XSync(x, False);
    XCloseDisplay(x);
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--close") == 0)
        return SendCloseRequest(argv[2]);

    std::string error;
    std::unique_ptr<display::Display> screen = display::OpenSdlDisplay(error);
    if (!screen) {
        std::fprintf(stderr, "ui_e2e_probe: %s\n", error.c_str());
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--box") == 0) {
        screen->message_box("Chromoring box test", "\xD0\xA1\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0\xD0\xBD\xD0\xBE \xD0\xB2 Kavlet.");
        return 0;
    }
    base::Size const sz = screen->screen_size();
    display::WindowSpec spec;
    spec.title = "Chromoring window test";
    spec.client = {354, 190};
    spec.outer = base::Rect::from_size((sz.width - 360) / 2, (sz.height - 215) / 2, 360, 215);
    screen->open_window(spec);
    gfx::Bitmap pixels(354, 190);
    pixels.fill(RGB(0xD4, 0xD0, 0xC8));
    base::Rect const child = base::Rect::from_size(40, 30, 120, 80);
    for (int y = child.top; y < child.bottom; ++y)
        for (int x = child.left; x < child.right; ++x)
            pixels.set_pixel(x, y, RGB(0x20, 0x90, 0xE0));
    screen->present(pixels, pixels.bounds());
    for (;;) {
        std::optional<display::Event> e = screen->wait_event(std::nullopt);
        if (!e)
            continue;
        using K = display::Event::Kind;
        switch (e->kind) {
        case K::Close: return 0;
        case K::MouseDown:
            if (child.contains(e->pos))
                std::printf("click %d %d button %d\n", e->pos.x - child.left, e->pos.y - child.top, int(e->button));
            break;
        case K::KeyDown: std::printf("key %u\n", e->key); break;
        case K::Text: std::printf("char %d\n", int(e->text[0])); break;
        default: break;
        }
        std::fflush(stdout);
    }
}
