// The first-argument rule on any bytes: no crash, the same answer as a plain reading of the rule
// written independently below, and a raw line rebuilt from an argument vector gives back its
// first argument.

#include "platform/base/cmdline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The rule step by step: a cursor walks the text once, a flag tracks quoted runs.
std::string ReferenceFirstArgument(std::string_view text)
{
    size_t at = 0;
    auto skip = [&] {
        for (;;) {
            unsigned char const c = at < text.size() ? text[at] : 0;
            if (at < text.size() && c >= 1 && c <= 32)
                at += 1;
            else if (at + 1 < text.size() && text[at] == '"' && text[at + 1] == '"')
                at += 2;
            else
                return;
        }
    };
    auto token = [&] {
        size_t const start = at;
        bool quoted = false;
        for (; at < text.size(); ++at) {
            unsigned char const c = text[at];
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && c <= 32)
                break;
        }
        return text.substr(start, at - start);
    };
    skip();
    token();                                   // the program path
    skip();
    std::string_view arg = token();
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
        arg = arg.substr(1, arg.size() - 2);
    return std::string(arg);
}

[[noreturn]] void Fault(char const* what, std::string_view input)
{
    std::fprintf(stderr, "cmdline fuzz: %s (input of %zu bytes)\n", what, input.size());
    std::abort();
}

// The input as an argument vector: NUL bytes separate the arguments, as they would in argv.
void CheckRoundTrip(std::string_view input)
{
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\0') {
            args.emplace_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<char const*> argv;
    for (auto const& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::string const raw = base::BuildRawCommandLine(int(args.size()), argv.data());

    // A path and an argument that are neither empty nor hold a quote come back unchanged; an
    // empty argument becomes "", which the rule skips like a blank.
    auto plain = [](std::string const& s) { return !s.empty() && s.find('"') == std::string::npos; };
    if (args.size() >= 2 && plain(args[0]) && plain(args[1]) && base::FirstArgument(raw) != args[1])
        Fault("the rebuilt raw line does not give back its first argument", input);
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    std::string const arg = base::FirstArgument(input);
    if (arg != ReferenceFirstArgument(input))
        Fault("FirstArgument differs from the rule", input);
    if (arg.size() > input.size() || input.find(arg) == std::string_view::npos)
        Fault("the argument is not a piece of the line", input);
    if (base::IsInfoSwitch(arg) != (arg == "/ih"))
        Fault("IsInfoSwitch differs from a whole-string comparison", input);
    CheckRoundTrip(input);
    return 0;
}
