// Another X client doing what any client may do to the program's window, for the end-to-end
// tests of how the display holds up:
//
//   x11_other_client storm WID COUNT PICK_X PICK_Y SWATCH_X SWATCH_Y RRGGBB
//       moves and resizes the window COUNT times (sizes 1 to 4000, positions -3000 to 3000),
//       then puts it back where it was; once the server has carried that out, clicks at
//       (PICK_X, PICK_Y) of the window and prints how many milliseconds later the pixel at
//       (SWATCH_X, SWATCH_Y) of the window shows RRGGBB ("answered N ms after the storm");
//       exits 1 when it does not within 60 s
//   x11_other_client resize WID WIDTH HEIGHT
//       resizes the window once, as another client, and exits once the server has done it
//   x11_other_client lying-wm EXTENT
//       stands in for a window manager that answers every frame-extents request with EXTENT on
//       each side; prints "ready" once it names itself on the root, and runs until ended
//   x11_other_client flood COUNT TARGET
//       sends the clipboard's owner COUNT requests for TARGET from a requestor that is gone by
//       the time they are answered; exits once the server has passed them on
//   x11_other_client compare REFERENCE.ppm SHOT.ppm RBITS GBITS BBITS
//       compares a screenshot of a 24-bit screen with one of a screen of RBITS, GBITS and BBITS
//       a channel, each reduced to those bits; prints the first differing pixel and exits 1
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

[[noreturn]] void Die(std::string const& why)
{
    std::fprintf(stderr, "x11_other_client: %s\n", why.c_str());
    std::exit(1);
}

class Server {
public:
    Server()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            Die("cannot connect to the X server");
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }
    ~Server() { xcb_disconnect(m_c); }
    xcb_connection_t* get() const { return m_c; }
    xcb_window_t root() const { return m_screen->root; }

    // Returns once the server has carried out every request sent so far.
    void sync()
    {
        Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        if (xcb_connection_has_error(m_c))
            Die("lost the X server");
    }
    xcb_atom_t atom(char const* name)
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The window's top-left on the root, and its size.
    void geometry(xcb_window_t w, int& x, int& y, int& width, int& height)
    {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, root(), 0, 0), nullptr));
        if (!g || !t)
            Die("no such window");
        x = t->dst_x;
        y = t->dst_y;
        width = g->width;
        height = g->height;
    }
    // The root's pixel as 0xRRGGBB, for a 24-bit screen.
    uint32_t pixel(int x, int y)
    {
        Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(x), int16_t(y), 1, 1, ~0u), nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return 0;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(image.get()), 4);
        return value & 0xffffff;
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

long Ms(Clock::duration d)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void Configure(xcb_connection_t* c, xcb_window_t w, int x, int y, int width, int height)
{
    uint32_t const values[] = {uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height)};
    xcb_configure_window(c, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

int Storm(xcb_window_t w, int count, int pick_x, int pick_y, int swatch_x, int swatch_y, uint32_t colour)
{
    Server s;
    xcb_connection_t* c = s.get();
    int x = 0, y = 0, width = 0, height = 0;
    s.geometry(w, x, y, width, height);
    std::mt19937 random(22);
    std::uniform_int_distribution<int> size(1, 4000), place(-3000, 3000);
    auto const start = Clock::now();
    for (int i = 0; i < count; ++i)
        Configure(c, w, place(random), place(random), size(random), size(random));
    Configure(c, w, x, y, width, height);
    s.sync();
    auto const end = Clock::now();
    std::printf("a storm of %d configures took the server %ld ms\n", count, Ms(end - start));
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, s.root(), int16_t(x + pick_x),
                        int16_t(y + pick_y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    while (Clock::now() - end < std::chrono::seconds(60)) {
        if (s.pixel(x + swatch_x, y + swatch_y) == colour) {
            std::printf("answered the pick %ld ms after the storm\n", Ms(Clock::now() - end));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("the pick was not answered within 60 s of the storm\n");
    return 1;
}

int Resize(xcb_window_t w, int width, int height)
{
    Server s;
    uint32_t const values[] = {uint32_t(width), uint32_t(height)};
    xcb_configure_window(s.get(), w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    s.sync();
    return 0;
}

void SetCardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, std::vector<uint32_t> const& values)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_CARDINAL, 32, uint32_t(values.size()),
                        values.data());
}

int LyingWm(uint32_t extent)
{
    Server s;
    xcb_connection_t* c = s.get();
    xcb_atom_t const check = s.atom("_NET_SUPPORTING_WM_CHECK");
    xcb_atom_t const request = s.atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_atom_t const extents = s.atom("_NET_FRAME_EXTENTS");
    // It hears the request through the root's structure events, without managing any window.
    uint32_t const mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, s.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_window_t const own = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, s.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, own, check, XCB_ATOM_WINDOW, 32, 1, &own);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.root(), check, XCB_ATOM_WINDOW, 32, 1, &own);
    s.sync();
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        auto const& m = *reinterpret_cast<xcb_client_message_event_t const*>(e);
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m.type == request) {
            SetCardinals(c, m.window, extents, {extent, extent, extent, extent});
            xcb_flush(c);
        }
        std::free(e);
    }
    return 0;
}

int Flood(int count, char const* target_name)
{
    Server s;
    xcb_connection_t* c = s.get();
    xcb_atom_t const clipboard = s.atom("CLIPBOARD");
    xcb_atom_t const target = s.atom(target_name);
    xcb_atom_t const property = s.atom("FLOOD_PROPERTY");
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        Die("nobody owns the clipboard");
    // A requestor that existed once and is gone: its id is one of ours, but no window has it.
    xcb_window_t const gone = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, gone, s.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_destroy_window(c, gone);
    for (int i = 0; i < count; ++i) {
        xcb_selection_request_event_t request{};
        request.response_type = XCB_SELECTION_REQUEST;
        request.time = XCB_CURRENT_TIME;
        request.owner = owner->owner;
        request.requestor = gone;
        request.selection = clipboard;
        request.target = target;
        request.property = property;
        char wire[32] = {};
        std::memcpy(wire, &request, sizeof request);
        xcb_send_event(c, 0, owner->owner, XCB_EVENT_MASK_NO_EVENT, wire);
    }
    s.sync();
    return 0;
}

// A binary PPM's pixels, each channel scaled to 16 bits.
struct Image {
    int width = 0, height = 0;
    std::vector<uint16_t> values;
};

Image ReadPpm(char const* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Image image;
    // The header's fields, past the comments a converter may put between them.
    auto field = [&in]() {
        while (in >> std::ws && in.peek() == '#')
            in.ignore(1 << 20, '\n');
        std::string token;
        in >> token;
        return token;
    };
    magic = field();
    image.width = std::atoi(field().c_str());
    image.height = std::atoi(field().c_str());
    maxval = std::atoi(field().c_str());
    in.get();
    if (!in || magic != "P6" || maxval <= 0 || maxval > 65535)
        Die(std::string("not a binary PPM: ") + path);
    size_t const n = size_t(image.width) * size_t(image.height) * 3;
    image.values.resize(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned v = uint8_t(in.get());
        if (maxval > 255)
            v = v << 8 | uint8_t(in.get());
        image.values[i] = uint16_t(v * 65535u / unsigned(maxval));
    }
    if (!in)
        Die(std::string("a short PPM: ") + path);
    return image;
}

// The value a screen of bits a channel holds for an 8-bit channel: the top bits of fewer, and
// the value spread over the whole range of more.
unsigned Reduced(unsigned v8, int bits)
{
    if (bits <= 8)
        return v8 >> (8 - bits);
    return (v8 << (bits - 8) | v8 >> (16 - bits)) & ((1u << bits) - 1);
}

int Compare(char const* reference_path, char const* shot_path, int const bits[3])
{
    Image const reference = ReadPpm(reference_path), shot = ReadPpm(shot_path);
    if (reference.width != shot.width || reference.height != shot.height)
        Die("the screenshots differ in size");
    long differing = 0;
    std::string first;
    for (size_t i = 0; i < reference.values.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            unsigned const want = Reduced(reference.values[i + size_t(k)] >> 8, bits[k]);
            unsigned const got = shot.values[i + size_t(k)] >> (16 - bits[k]);
            if (want == got)
                continue;
            if (differing++ == 0) {
                int const pixel = int(i / 3);
                first = "(" + std::to_string(pixel % reference.width) + ", " + std::to_string(pixel / reference.width)
                      + ") channel " + std::to_string(k) + ": " + std::to_string(got) + ", expected "
                      + std::to_string(want);
            }
            break;
        }
    }
    if (differing == 0) {
        std::printf("all %d pixels agree\n", reference.width * reference.height);
        return 0;
    }
    std::printf("%ld pixels differ, the first at %s\n", differing, first.c_str());
    return 1;
}

int Number(char const* text)
{
    return int(std::strtol(text, nullptr, 0));
}

}

int main(int argc, char** argv)
{
    std::string const command = argc > 1 ? argv[1] : "";
    if (command == "storm" && argc == 9)
        return Storm(xcb_window_t(Number(argv[2])), Number(argv[3]), Number(argv[4]), Number(argv[5]),
                     Number(argv[6]), Number(argv[7]), uint32_t(std::strtoul(argv[8], nullptr, 16)));
    if (command == "resize" && argc == 5)
        return Resize(xcb_window_t(Number(argv[2])), Number(argv[3]), Number(argv[4]));
    if (command == "lying-wm" && argc == 3)
        return LyingWm(uint32_t(Number(argv[2])));
    if (command == "flood" && argc == 4)
        return Flood(Number(argv[2]), argv[3]);
    if (command == "compare" && argc == 7) {
        int const bits[3] = {Number(argv[4]), Number(argv[5]), Number(argv[6])};
        return Compare(argv[2], argv[3], bits);
    }
    std::fprintf(stderr, "usage: x11_other_client storm|resize|lying-wm|flood|compare ...\n");
    return 2;
}
