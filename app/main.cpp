// The program's entry point: the whole run on the real screen.

#include "app/program.h"
#include "platform/display/factory.h"

#include <cstdio>

int main(int argc, char** argv)
{
    return chromoring::RunProgram(argc, argv, display::open_display, [](std::string const& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
}
