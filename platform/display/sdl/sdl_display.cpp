#include "platform/display/sdl/sdl_display.h"

#include "platform/display/sdl/x11_lost.h"
#include "platform/display/sdl/sdl_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace display {

namespace {

std::string Env(char const* name)
{
    char const* value = std::getenv(name);
    return value ? value : "";
}

// The drivers that show a window to a person, among those this session has. Wayland is
// asked for only where a compositor is named: its library otherwise prints complaints of
// its own about the session, and the user should see one line.
std::string RealDrivers()
{
    return Env("WAYLAND_DISPLAY").empty() ? "x11" : "x11,wayland";
}

// Why SDL could not start its video, in the user's terms.
std::string NoScreenReason()
{
    std::string const x11 = Env("DISPLAY");
    if (!x11.empty() && Env("WAYLAND_DISPLAY").empty())
        return "cannot open a display: no X server answers at DISPLAY=" + x11;
    return std::string("cannot open a display: ") + SDL_GetError();
}

uint32_t ModifiersOf(uint16_t mod)
{
    uint32_t bits = 0;
    if (mod & KMOD_SHIFT)
        bits |= ModShift;
    if (mod & KMOD_CTRL)
        bits |= ModCtrl;
    if (mod & KMOD_ALT)
        bits |= ModAlt;
    return bits;
}

std::optional<Button> ButtonOf(uint8_t sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return Button::Left;
    case SDL_BUTTON_MIDDLE: return Button::Middle;
    case SDL_BUTTON_RIGHT: return Button::Right;
    default: return std::nullopt;   // side buttons: the window system has no message for them
    }
}

// An event with the modifiers held now: every event carries them, so that a focus change or
// a window event never looks like a release of Shift or Ctrl.
Event Simple(Event::Kind kind, uint32_t time_ms)
{
    Event e;
    e.kind = kind;
    e.modifiers = ModifiersOf(uint16_t(SDL_GetModState()));
    e.time_ms = time_ms;
    return e;
}

Event MouseEvent(Event::Kind kind, int x, int y, uint32_t time_ms)
{
    Event e = Simple(kind, time_ms);
    e.pos = {x, y};
    return e;
}

}

void SdlDisplay::CursorDeleter::operator()(SDL_Cursor* cursor) const
{
    SDL_FreeCursor(cursor);
}

void SdlDisplay::WindowDeleter::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

std::unique_ptr<SdlDisplay> SdlDisplay::open(std::string& error)
{
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) {
        error = "cannot open a display: DISPLAY is not set (try running it under xvfb-run -a)";
        return nullptr;
    }
    // Without a screen SDL falls back to an off-screen driver and "succeeds"; only the
    // drivers that show something to a person will do. An SDL_VIDEODRIVER in the
    // environment still wins, and is refused below if it names no real screen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, RealDrivers().c_str());
    // Otherwise X11 copies the window surface through OpenGL: about 100 MB and 100 ms more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window system asks for the close itself; SDL must not add a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL would turn Ctrl+C and TERM into a quit event, which nobody reads while a message
    // box is up: the process could then not be stopped. They keep their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL keeps the screen saver and the screen lock away while it runs, as a game wants; a
    // desktop program must let the screen blank and lock as usual.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    // SDL asks the session bus for an input method. Where no bus is named (a bare X server,
    // a remote session) libdbus would fork dbus-launch to find one, and could leave a bus
    // daemon behind; a session with an input method names its bus, so nothing is lost.
    if (Env("DBUS_SESSION_BUS_ADDRESS").empty())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    // Before SDL opens its connections: SDL keeps the error handler it finds at start and puts
    // it back when it closes them, so a handler installed later would not see the last errors.
    if (!Env("DISPLAY").empty())
        EndProcessOnLostX11Connection();

    // Video only (it brings the event queue): no audio, joysticks, haptics or sensors to
    // start, and nothing that needs polling while the program waits.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = NoScreenReason();
        SDL_Quit();
        return nullptr;
    }
    char const* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        error = std::string("cannot open a display: only the \"") + (driver ? driver : "?")
              + "\" video driver started, which shows nothing on a screen (unset SDL_VIDEODRIVER?)";
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlDisplay>(new SdlDisplay());
}

SdlDisplay::~SdlDisplay()
{
    for (auto& cursor : m_cursors)
        cursor.reset();
    m_window.reset();
    SDL_Quit();
}

Size SdlDisplay::screen_size() const
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {};
    return {mode.w, mode.h};
}

uint32_t SdlDisplay::now_ms() const
{
    // The same clock as the events' time stamps.
    return SDL_GetTicks();
}

WindowId SdlDisplay::open_window(WindowSpec const& wanted)
{
    if (m_window)
        throw std::runtime_error("cannot open a second window: this display shows one at a time");
    // SDL places the client area; the frame around it is the window system's, whose
    // sides are equal and whose top holds the caption too. With a window manager its own
    // frame goes around the client instead.
    int const side = std::max(0, (wanted.outer.width() - wanted.client.width) / 2);
    int const top = std::max(0, wanted.outer.height() - wanted.client.height - side);
    int const x = wanted.outer.left + side;
    int const y = wanted.outer.top + top;

    // Hidden until the first present: "mapped" then means "first frame drawn".
    SDL_Window* window = SDL_CreateWindow(wanted.title.c_str(), x, y, wanted.client.width, wanted.client.height,
                                          SDL_WINDOW_HIDDEN);
    if (!window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    m_window.reset(window);
    m_window_id = SDL_GetWindowID(window);
    m_shown = false;
    m_full_next = true;
    set_icon(wanted.icons);
    m_id = ++m_last_id;
    return m_id;
}

void SdlDisplay::set_icon(std::vector<IconImage> const& icons)
{
    // X11 takes one icon image from SDL: the largest scales down best.
    IconImage const* best = nullptr;
    for (IconImage const& icon : icons) {
        if (icon.size > 0 && icon.rgba.size() >= size_t(icon.size) * size_t(icon.size) * 4
            && (!best || icon.size > best->size))
            best = &icon;
    }
    if (!best)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(best->rgba.data()),
                                                              best->size, best->size, 32, best->size * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;   // the window simply keeps the default icon
    SDL_SetWindowIcon(m_window.get(), surface);
    SDL_FreeSurface(surface);
}

void SdlDisplay::set_title(WindowId id, std::string const& title_utf8)
{
    if (m_window && id == m_id)
        SDL_SetWindowTitle(m_window.get(), title_utf8.c_str());
}

void SdlDisplay::close_window(WindowId id)
{
    if (id != m_id)
        return;
    m_window.reset();
    m_window_id = 0;
    m_id = NoWindow;
    m_shown = false;
}

void SdlDisplay::present(WindowId id, gfx::Bitmap const& pixels, std::span<Rect const> changed)
{
    if (!m_window || id != m_id)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    if (!surface)
        return;
    Rect const all = Rect{0, 0, surface->w, surface->h}.intersect(pixels.bounds());
    std::vector<SDL_Rect> rects;
    auto const copy = [&](Rect area) {
        area = area.intersect(all);
        if (area.empty())
            return;
        // Rows of blue, green, red bytes into whatever the window surface holds.
        uint8_t const* src = pixels.row(area.top) + size_t(area.left) * 3;
        uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(area.top) * size_t(surface->pitch)
                     + size_t(area.left) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(area.width(), area.height(), SDL_PIXELFORMAT_BGR24, src, pixels.stride(),
                          surface->format->format, dst, surface->pitch);
        rects.push_back({area.left, area.top, area.width(), area.height()});
    };
    if (m_full_next) {
        copy(all);
        m_full_next = false;
    } else {
        for (Rect const r : changed)
            copy(r);
    }
    if (!m_shown) {
        SDL_ShowWindow(m_window.get());
        m_shown = true;
        SDL_UpdateWindowSurface(m_window.get());
        return;
    }
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(m_window.get(), rects.data(), int(rects.size()));
}

std::optional<Event> SdlDisplay::translate(SDL_Event const& e)
{
    if (!m_window)
        return std::nullopt;   // input for a window already closed
    std::optional<Event> ev = translate_for_window(e);
    if (ev)
        ev->window = m_id;
    return ev;
}

std::optional<Event> SdlDisplay::translate_for_window(SDL_Event const& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.windowID != m_window_id)
            return std::nullopt;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Simple(Event::Kind::Close, e.window.timestamp);
        case SDL_WINDOWEVENT_EXPOSED:
            return Simple(Event::Kind::Expose, e.window.timestamp);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Simple(Event::Kind::FocusIn, e.window.timestamp);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Simple(Event::Kind::FocusOut, e.window.timestamp);
        case SDL_WINDOWEVENT_LEAVE:
            return Simple(Event::Kind::MouseLeave, e.window.timestamp);
        default:
            return std::nullopt;
        }
    case SDL_MOUSEMOTION:
        return MouseEvent(Event::Kind::MouseMove, e.motion.x, e.motion.y, e.motion.timestamp);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        std::optional<Button> const button = ButtonOf(e.button.button);
        if (!button)
            return std::nullopt;
        Event ev = MouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::MouseDown : Event::Kind::MouseUp,
                              e.button.x, e.button.y, e.button.timestamp);
        ev.button = *button;
        return ev;
    }
    case SDL_MOUSEWHEEL: {
        int const notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches == 0)
            return std::nullopt;   // sideways scrolling: nothing here listens to it
        Event ev = MouseEvent(Event::Kind::MouseWheel, e.wheel.mouseX, e.wheel.mouseY, e.wheel.timestamp);
        ev.wheel = notches;
        return ev;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint32_t const vk = VirtualKeyOf(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod & KMOD_NUM);
        if (vk == 0)
            return std::nullopt;
        Event ev = Simple(e.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp, e.key.timestamp);
        ev.key = vk;
        ev.modifiers = ModifiersOf(e.key.keysym.mod);
        return ev;
    }
    case SDL_TEXTINPUT: {
        Event ev = Simple(Event::Kind::Text, e.text.timestamp);
        ev.text = e.text.text;
        return ev;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Event> SdlDisplay::wait_event(std::optional<uint32_t> timeout_ms)
{
    // SDL blocks in the X connection's poll here: an idle program wakes for nothing.
    uint32_t const start = SDL_GetTicks();
    for (;;) {
        SDL_Event e;
        int got = 0;
        if (!timeout_ms) {
            got = SDL_WaitEvent(&e);
        } else {
            uint32_t const spent = SDL_GetTicks() - start;
            if (spent >= *timeout_ms)
                return poll_event();
            got = SDL_WaitEventTimeout(&e, int(std::min<uint32_t>(*timeout_ms - spent, INT32_MAX)));
        }
        if (!got)
            return std::nullopt;
        if (std::optional<Event> ev = translate(e))
            return ev;
    }
}

std::optional<Event> SdlDisplay::poll_event()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (std::optional<Event> ev = translate(e))
            return ev;
    }
    return std::nullopt;
}

void SdlDisplay::set_cursor(Cursor cursor)
{
    auto& slot = m_cursors[cursor == Cursor::IBeam ? 1 : 0];
    if (!slot) {
        slot.reset(SDL_CreateSystemCursor(cursor == Cursor::IBeam ? SDL_SYSTEM_CURSOR_IBEAM : SDL_SYSTEM_CURSOR_ARROW));
        if (!slot)
            return;   // the pointer keeps its present shape
    }
    if (cursor == m_cursor && SDL_GetCursor() == slot.get())
        return;
    SDL_SetCursor(slot.get());
    m_cursor = cursor;
}

void SdlDisplay::set_clipboard_text(std::string const& utf8)
{
    SDL_SetClipboardText(utf8.c_str());
}

std::string SdlDisplay::clipboard_text()
{
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

std::unique_ptr<Display> OpenSdlDisplay(std::string& error)
{
    return SdlDisplay::open(error);
}

}
