/*
 * Cuts the first argument out of a raw command line and joins argv into such a line. The cutting
 * passes one index between two scanners, one finding where a token starts and the other where it
 * ends. Both stop at the end of the text, so a missing argument comes out empty.
 */
#include "platform/base/cmdline.h"

#include <algorithm>
#include <cstring>

namespace base {

namespace {

bool Separates(unsigned char c) { return c <= 32; }

// Position of the next token: past blanks and pairs of adjacent double quotes.
size_t SkipToToken(std::string_view text, size_t at)
{
    for (;;) {
        if (at < text.size() && text[at] != '\0' && Separates(static_cast<unsigned char>(text[at])))
            ++at;
        else if (at + 1 < text.size() && text[at] == '"' && text[at + 1] == '"')
            at += 2;
        else
            return at;
    }
}

// One past the token that starts at `at`.
size_t TokenEnd(std::string_view text, size_t at)
{
    // A NUL outside quotes ends the token, and SkipToToken does not pass it, so nothing behind it
    // is reached.
    while (at < text.size() && !Separates(static_cast<unsigned char>(text[at]))) {
        if (text[at] == '"') {
            size_t const close = text.find('"', at + 1);
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            ++at;
        }
    }
    return at;
}

bool NeedsQuotes(std::string_view arg)
{
    return arg.empty()
        || std::any_of(arg.begin(), arg.end(), [](char c) { return Separates(static_cast<unsigned char>(c)); });
}

}

std::string FirstArgument(std::string_view raw_command_line)
{
    std::string_view const text = raw_command_line;
    size_t const path_start = SkipToToken(text, 0);
    // In `prog "a b" c` the path ends at 4 and the argument spans 5 to 10, quotes included.
    size_t const arg_start = SkipToToken(text, TokenEnd(text, path_start));
    std::string_view arg = text.substr(arg_start, TokenEnd(text, arg_start) - arg_start);
    // A lone quote is front and back at once; the size check keeps it.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
        arg = arg.substr(1, arg.size() - 2);
    return std::string(arg);
}

std::string BuildRawCommandLine(int argc, char const* const* argv)
{
    size_t length = 0;
    // Three more bytes cover two quotes and a space.
    for (int i = 0; i < argc; ++i)
        length += std::strlen(argv[i]) + 3;
    std::string line;
    line.reserve(length);
    for (int i = 0; i < argc; ++i) {
        std::string_view const arg = argv[i];
        if (i > 0)
            line += ' ';
        bool const quote = NeedsQuotes(arg);
        if (quote)
            line += '"';
        line += arg;
        if (quote)
            line += '"';
    }
    return line;
}

bool IsInfoSwitch(std::string_view first_argument) { return first_argument == "/ih"; }

}
