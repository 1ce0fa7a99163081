#pragma once
// The program's first argument, cut from a raw command line by the window system's rule, and the
// raw line that the entry point rebuilds from argv where no raw line exists.

#include <string>
#include <string_view>

namespace base {

// The first argument after the program path. Characters are bytes:
// 1. before each token, bytes of code 1 to 32 are skipped, and so is a pair of adjacent double
//    quotes, until neither is there (a NUL is not skipped);
// 2. a token runs up to the first byte of code 0 to 32 outside double quotes; a double quote
//    opens a run that lasts to the next double quote or to the end, both quotes in the token;
// 3. the first token is the program path, the next the argument (empty if the text ends first);
// 4. an argument of two or more bytes that begins and ends with a double quote loses those two.
// So `prog "" /ih` answers "/ih": an empty quoted argument is skipped like a blank.
// Linear in the length of the text.
std::string FirstArgument(std::string_view raw_command_line);

// The program path and each argument, separated by one space; one that is empty or holds a byte
// of code 0 to 32 is wrapped in double quotes. Double quotes inside an argument stay as they are.
std::string BuildRawCommandLine(int argc, char const* const* argv);

// The information switch: exactly "/ih", byte for byte, case-sensitive.
bool IsInfoSwitch(std::string_view first_argument);

}
