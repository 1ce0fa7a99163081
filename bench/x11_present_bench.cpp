// Presenting a full frame of the main window (354 x 190) through the real X11 display, at
// scale 1 and at scale 2, on an Xvfb that the benchmark starts for each case with the density
// in its resource database, as a desktop sets it. Two figures per present:
//   client_cpu_us  the program's own CPU time in present: converting, uploading, the requests;
//   Time           the wall time of the present and of a round trip that returns once the
//                  server has carried it out, so that the server's share shows too.
// The case on a server without RENDER shows what the client's own scale-up costs instead.
// The server runs on the benchmark's processors: under taskset -c N it shares the client's one,
// its caches included, which the client's figure then carries (kept on other processors, the
// client's figure came out several times larger and far noisier on a shared virtual machine).
// Run it with repetitions and --benchmark_enable_random_interleaving: a shared machine's load
// drifts.

#include "platform/display/x11/x11_display.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs argv; answers its process id, or -1 when it cannot be started.
pid_t Spawn(std::vector<std::string> const& argv)
{
    std::vector<char*> args;
    for (std::string const& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// An X server of the benchmark's own at a density; DISPLAY names it while it runs.
class Server {
public:
    Server(int dpi, bool render)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // Kept when the last client leaves, so that the density set below stays.
        std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset",
                                      "-screen", "0", "1280x1024x24", "-dpi", std::to_string(dpi)};
        if (!render)
            argv.insert(argv.end(), {"-extension", "RENDER"});
        m_pid = Spawn(argv);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        for (char ch = 0; m_pid > 0 && ch != '\n' && poll(&p, 1, 15000) > 0 && read(fds[0], &ch, 1) == 1;) {
            if (ch != '\n')
                number += ch;
        }
        close(fds[0]);
        if (number.empty())
            return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        pid_t const xprop = Spawn({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                   "Xft.dpi:\t" + std::to_string(dpi)});
        int status = 0;
        m_ready = xprop > 0 && waitpid(xprop, &status, 0) == xprop && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~Server()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_X11PresentFullFrame(benchmark::State& state)
{
    int const scale = int(state.range(0));
    bool const render = state.range(1) != 0;
    Server server(96 * scale, render);
    if (!server.ready()) {
        state.SkipWithError("needs Xvfb and xprop to start an X server of its own");
        return;
    }
    std::string why;
    std::unique_ptr<display::x11::X11Display> display = display::x11::X11Display::open(why);
    if (!display || display->scale() != scale) {
        state.SkipWithError(display ? "the X server's density did not give the scale" : why.c_str());
        return;
    }
    gfx::Bitmap frame(354, 190);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.set_pixel(x, y, RGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    display::WindowSpec wanted;
    wanted.title = "present";
    wanted.client = {frame.width(), frame.height()};
    wanted.outer = display::Rect::from_size(0, 0, frame.width() + 6, frame.height() + 25);
    display::WindowId const window = display->open_window(wanted);
    display::Rect const all = frame.bounds();
    // The window mapped and its first events handled: every present below is a repaint.
    display->present(window, frame, {&all, 1});
    display->finish();
    while (display->poll_event()) {
    }
    double client = 0;
    for (auto _ : state) {
        double const start = ThreadCpuSeconds();
        display->present(window, frame, {&all, 1});
        client += ThreadCpuSeconds() - start;
        display->finish();
    }
    state.counters["client_cpu_us"] = benchmark::Counter(client * 1e6 / double(state.iterations()));
    display->close_window(window);
}
BENCHMARK(BM_X11PresentFullFrame)
    ->ArgNames({"scale", "render"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}
