// A stream of N configures of the main window (354 x 190) from another client, as a storm of
// moves and resizes or a window dragged across the screen makes, through the real X11 display
// on an Xvfb of the benchmark's own: sizes 1 to 4000, positions -3000 to 3000, the last one
// putting the window back where it was. Timed from the moment the server has sent every
// configure to the moment the display has acted on them and repainted what they asked for (as
// the window system would on an expose), the server's drawing included. Two figures:
//   client_cpu_us  the program's own CPU time in that: reading, deciding, requests, presents;
//   Time           the wall time of it.
// The cost should not grow with N beyond reading the events: only the last configure matters.

#include "platform/display/x11/x11_display.h"
#include "tests/display/xvfb.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The other client: its own connection, the window's place and size as the display left it.
class Mover {
public:
    explicit Mover(xcb_window_t window) : m_window(window)
    {
        m_c = xcb_connect(nullptr, nullptr);
        auto* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        if (g) {
            m_x = g->x, m_y = g->y, m_width = g->width, m_height = g->height;
            std::free(g);
        }
    }
    ~Mover() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c) && m_width > 0; }

    // Sends n configures and waits until the server has carried them out.
    void stream(int n)
    {
        std::uniform_int_distribution<int> size(1, 4000), place(-3000, 3000);
        for (int i = 1; i < n; ++i)
            configure(place(m_random), place(m_random), size(m_random), size(m_random));
        configure(m_x, m_y, m_width, m_height);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    void configure(int x, int y, int width, int height)
    {
        uint32_t const values[] = {uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height)};
        xcb_configure_window(m_c, m_window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    std::mt19937 m_random{22};
};

void BM_X11ConfigureStream(benchmark::State& state)
{
    int const n = int(state.range(0));
    Child xvfb;
    std::string const name = StartXvfb(xvfb, {"-screen", "0", "1280x1024x24"});
    if (name.empty()) {
        state.SkipWithError("needs Xvfb to start an X server of its own");
        return;
    }
    setenv("DISPLAY", name.c_str(), 1);
    std::string why;
    std::unique_ptr<display::x11::X11Display> display = display::x11::X11Display::open(why);
    if (!display) {
        state.SkipWithError(why.c_str());
        return;
    }
    // What the frame shows does not matter here, only that the whole of it travels.
    gfx::Bitmap frame(354, 190);
    frame.fill(RGB(0xD4, 0xD0, 0xC8));
    display::WindowSpec wanted;
    wanted.title = "configure";
    wanted.client = {frame.width(), frame.height()};
    wanted.outer = {100, 100, 100 + frame.width() + 6, 100 + frame.height() + 25};
    display::WindowId const window = display->open_window(wanted);
    display::Rect const all = frame.bounds();
    // Acts on everything that has come, presenting the whole frame where the display asks for
    // it, until a round trip brings nothing more.
    auto settle = [&] {
        for (;;) {
            display->finish();
            bool any = false;
            while (std::optional<display::Event> e = display->poll_event()) {
                any = true;
                if (e->kind == display::Event::Kind::Expose)
                    display->present(window, frame, {&all, 1});
            }
            if (!any)
                return;
        }
    };
    display->present(window, frame, {&all, 1});
    settle();
    Mover mover(display->xid_of(window));
    if (!mover.ok()) {
        state.SkipWithError("the other client cannot reach the window");
        return;
    }
    double client = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mover.stream(n);
        state.ResumeTiming();
        double const start = ThreadCpuSeconds();
        settle();
        client += ThreadCpuSeconds() - start;
    }
    state.counters["client_cpu_us"] = benchmark::Counter(client * 1e6 / double(state.iterations()));
    display->close_window(window);
}
BENCHMARK(BM_X11ConfigureStream)
    ->ArgName("configures")
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}
