// A long run of random input through the whole program on the headless display, with the
// resident memory sampled as it goes.
//
//   program_soak [EVENTS [SAMPLE_EVERY [SEED]]]    (defaults 1000000, 10000, 1)
//
// The input is the fuzz target's mix: moves, presses and releases aimed mostly at the Circle and
// the BrightnessBar, wheel notches, keys, typed characters, focus changes and pauses. After every
// event the program's rules are checked (see HeadlessProgram::check); a broken rule ends the run
// with code 1. Every SAMPLE_EVERY events one line: events so far, VmRSS and VmHWM in KiB, and
// the milliseconds taken.

#include "tools/headless_program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

long StatusKiB(char const* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string const prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

}

int main(int argc, char** argv)
{
    long const events = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    long const every = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    unsigned const seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 1;
    if (events <= 0 || every <= 0) {
        std::fprintf(stderr, "usage: program_soak [EVENTS [SAMPLE_EVERY [SEED]]]\n");
        return 2;
    }

    tools::HeadlessProgram program;
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(4096);
    long done = 0;
    auto const start = std::chrono::steady_clock::now();
    std::printf("%10s %10s %10s %10s\n", "events", "rss_kib", "hwm_kib", "ms");
    std::printf("%10ld %10ld %10ld %10d\n", done, StatusKiB("VmRSS"), StatusKiB("VmHWM"), 0);
    while (done < events) {
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        for (tools::InputStep const& step : tools::DecodeInput(program, bytes.data(), bytes.size())) {
            program.pause(step.pause_ms);
            for (display::Event const& event : step.events) {
                if (done >= events)
                    break;
                if (!program.handle(event)) {
                    std::fprintf(stderr, "program_soak: the main window closed after %ld events\n", done);
                    return 1;
                }
                ++done;
                std::string const fault = program.check();
                if (!fault.empty()) {
                    std::fprintf(stderr, "program_soak: after %ld events: %s\n", done, fault.c_str());
                    return 1;
                }
                if (done % every == 0) {
                    auto const ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start).count();
                    std::printf("%10ld %10ld %10ld %10lld\n", done, StatusKiB("VmRSS"), StatusKiB("VmHWM"),
                                static_cast<long long>(ms));
                    std::fflush(stdout);
                }
            }
        }
    }
    return 0;
}
