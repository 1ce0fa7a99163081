// A small program of the window system for the end-to-end tests in a real X server.
//
//   ui_e2e_probe               opens "Chromoring window test": a fixed-frame form with one child
//                              that paints itself a known colour, and prints what the child
//                              receives, one line each ("click X Y button B", "key VK",
//                              "char CODE"), until the form is closed; exits 0 then.
//                              Ctrl+C puts "probe clipboard" on the clipboard; Ctrl+V prints
//                              "paste TEXT" with what the clipboard holds
//   ui_e2e_probe --box         shows the window system's message box before any window exists,
//                              exits 0 once dismissed
//   ui_e2e_probe --close WID   asks the X window WID to close the way a window manager's close
//                              button does (WM_DELETE_WINDOW), and exits
//   ui_e2e_probe --break WID   tells the X window WID it was made larger and destroys it, so that
//                              its program's next requests on it are refused
//   ui_e2e_probe --screen-saver  sets the X server's screen saver to start after a second
//                              without input, waits two, prints "screen saver on" or "... off",
//                              and puts the screen saver back as it was
#include "platform/display/factory.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/window.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// What the test script expects: the form's size, the child's place and both colours.
constexpr int kFormWidth = 360;
constexpr int kFormHeight = 215;
constexpr base::Rect kChild = base::Rect::from_size(40, 30, 120, 80);
constexpr COLORREF kFormColour = RGB(0xD4, 0xD0, 0xC8);
constexpr COLORREF kChildColour = RGB(0x20, 0x90, 0xE0);

[[gnu::format(printf, 1, 2)]] void Say(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);   // the test reads the lines while the probe runs
}

// A square icon of one colour, given as 0xAARRGGBB.
display::IconImage Icon(int size, uint32_t argb)
{
    display::IconImage icon;
    icon.size = size;
    for (int i = 0; i < size * size; ++i)
        icon.rgba.insert(icon.rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    return icon;
}

// Does what act does to the X window named on the command line, on a connection of its own that
// is synchronised and closed afterwards; answers the exit code, 2 when either is missing.
int OnWindow(char const* window_text, std::function<void(::Display*, unsigned long)> const& act)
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
    act(x, window);
    XSync(x, False);
    XCloseDisplay(x);
    return 0;
}

// Tells the window it was made larger, then destroys it: its program then makes requests on a
// window that is gone, which the server refuses.
int BreakWindow(char const* window_text)
{
    return OnWindow(window_text, [](::Display* x, unsigned long window) {
        XEvent ev{};
        ev.xconfigure.type = ConfigureNotify;
        ev.xconfigure.event = window;
        ev.xconfigure.window = window;
        ev.xconfigure.width = 500;
        ev.xconfigure.height = 300;
        XSendEvent(x, window, False, StructureNotifyMask, &ev);
        XDestroyWindow(x, window);
    });
}

int SendCloseRequest(char const* window_text)
{
    return OnWindow(window_text, [](::Display* x, unsigned long window) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, window, False, NoEventMask, &ev);
    });
}

// Whether some program keeps the screen saver away: one that runs must let it start.
int CheckScreenSaver()
{
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "ui_e2e_probe: cannot connect to the X server\n");
        return 2;
    }
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(x, &timeout, &interval, &blanking, &exposures);
    XSetScreenSaver(x, 1, 0, DontPreferBlanking, AllowExposures);
    XSync(x, False);
    sleep(2);
    XScreenSaverInfo info{};
    bool const on = XScreenSaverQueryInfo(x, DefaultRootWindow(x), &info) && info.state == ScreenSaverOn;
    XForceScreenSaver(x, ScreenSaverReset);
    XSetScreenSaver(x, timeout, interval, blanking, exposures);
    XSync(x, False);
    XCloseDisplay(x);
    Say("screen saver %s", on ? "on" : "off");
    return 0;
}

// What the child reports of its input, and its paint.
struct ChildProbe : ui::WindowListener {
    void mouse_down(ui::Window&, ui::MouseEvent const& m) override
    {
        char const* const names[] = {"none", "left", "middle", "right"};
        Say("click %d %d button %s", m.x, m.y, names[size_t(m.button)]);
    }
    void key(ui::Window&, ui::KeyEvent const& k) override
    {
        if (!k.down)
            return;
        Say("key %u", unsigned(k.vk));
        bool const ctrl = ui::GetKeyState(int(ui::VK_CONTROL)) < 0;
        if (ctrl && k.vk == 'C')
            ui::SetClipboardText("probe clipboard");
        else if (ctrl && k.vk == 'V')
            Say("paste %s", ui::GetClipboardText().c_str());
    }
    void character(ui::Window&, uint32_t code_point) override { Say("char %u", unsigned(code_point)); }
    bool paint(ui::Window& w, gfx::Dc& dc) override
    {
        dc.fill_rect(w.client_rect(), kChildColour);
        return true;
    }
};

// The same road as the program's information switch: no window exists yet.
int ShowBox(std::unique_ptr<display::Display> screen)
{
    ui::Application app(std::move(screen));
    app.set_code_page(1251);
    ui::InitCommonControlsEx();
    ui::MessageBoxA(nullptr, "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Kavlet.", "Chromoring box test", 0);
    return 0;
}

int RunForm(std::unique_ptr<display::Display> screen)
{
    ui::Application app(std::move(screen));
    app.set_title("Chromoring window test");
    app.set_icons({Icon(16, 0xFF00FF00), Icon(32, 0xFFFF0000)});   // the display offers both
    int const left = (ui::GetSystemMetrics(ui::SM_CXSCREEN) - kFormWidth) / 2;
    int const top = (ui::GetSystemMetrics(ui::SM_CYSCREEN) - kFormHeight) / 2;
    ui::Window* form = ui::CreateWindowEx(0, "window", "Chromoring window test",
                                          ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
                                          base::Rect::from_size(left, top, kFormWidth, kFormHeight), nullptr);
    form->set_background(kFormColour);

    ui::Window* child = ui::CreateWindowEx(0, "window", "", ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_TABSTOP,
                                           kChild, form);
    child->set_background(CLR_INVALID);   // the paint covers every pixel
    ChildProbe probe;
    child->set_listener(&probe);

    form->show();
    child->focus();
    return app.run();
}

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--close") == 0)
        return SendCloseRequest(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--break") == 0)
        return BreakWindow(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--screen-saver") == 0)
        return CheckScreenSaver();
    bool const box = argc == 2 && std::strcmp(argv[1], "--box") == 0;
    if (argc > 1 && !box) {
        std::fprintf(stderr, "usage: ui_e2e_probe [--box | --close WINDOW_ID | --break WINDOW_ID | --screen-saver]\n");
        return 2;
    }

    std::string error;
    std::unique_ptr<display::Display> screen = display::open_display(error);
    if (!screen) {
        std::fprintf(stderr, "ui_e2e_probe: %s\n", error.c_str());
        return 1;
    }
    return box ? ShowBox(std::move(screen)) : RunForm(std::move(screen));
}
