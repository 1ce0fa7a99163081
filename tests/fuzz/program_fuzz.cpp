// A stream of mouse, keyboard and track-bar input into the whole program on the headless
// display. After every event: Hue in 1..360, Saturation and Brightness in 0..255, and the
// read-outs and the Swatch showing CurrentColor; and no crash, no hang, no leak, no undefined
// behaviour on the way.

#include "tools/headless_program.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    tools::HeadlessProgram program;
    size_t step_number = 0;
    for (tools::InputStep const& step : tools::DecodeInput(program, data, size)) {
        ++step_number;
        program.pause(step.pause_ms);
        for (display::Event const& event : step.events) {
            if (!program.handle(event))
                return 0;
            std::string const fault = program.check();
            if (!fault.empty()) {
                std::fprintf(stderr, "program fuzz: after step %zu: %s\n", step_number, fault.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
