#include "platform/base/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using base::BuildRawCommandLine;
using base::FirstArgument;
using base::IsInfoSwitch;

std::string Build(std::vector<std::string> const& args)
{
    std::vector<char const*> argv;
    for (auto const& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return BuildRawCommandLine(int(args.size()), argv.data());
}

TEST(FirstArgument, FollowsTheTokenRule)
{
    struct Case { std::string raw, want; };
    Case const cases[] = {
        {"", ""},
        {"prog", ""},
        {"prog ", ""},
        {"prog /ih", "/ih"},
        {"prog /ih more args", "/ih"},
        {"prog other /ih", "other"},
        {"  \t prog \t  /ih  ", "/ih"},
        {"prog\t/ih", "/ih"},
        {"prog\x01\x1f/ih\x02", "/ih"},
        {"prog /ih\x7f", "/ih\x7f"},                 // 127 is no separator
        // quotes around the argument are removed, quotes inside stay
        {"prog \"/ih\"", "/ih"},
        {"prog \"/ih\" x", "/ih"},
        {"prog \"/ih x\" y", "/ih x"},
        {"prog \"/i\"h", "\"/i\"h"},
        {"prog /\"ih\"", "/\"ih\""},
        {"prog a\"b c\"d e", "a\"b c\"d"},
        {"prog \"/ih", "\"/ih"},                     // unclosed: runs to the end, one quote only
        {"prog \"/ih\tx", "\"/ih\tx"},
        {"prog \"", "\""},
        // a pair of adjacent quotes before a token is skipped like a blank
        {"prog \"\" /ih", "/ih"},
        {"prog \"\"\"\" \"\" x", "x"},
        {"prog \"\"", ""},
        {"prog \"\"\"", "\""},
        {"prog \"\"/ih\"\"", "/ih\"\""},              // doubly quoted: the trailing pair stays
        {"prog \"\"\"/ih\"\"\"", "/ih\"\""},
        {"\"\"prog /ih", "/ih"},
        // the program path may be quoted and hold blanks
        {"\"my dir/prog\" /ih", "/ih"},
        {"\"my dir\"/prog /ih", "/ih"},
        {"\"prog /ih", ""},                          // its unclosed quote swallows the line
        // a NUL ends a token outside quotes and is never skipped, so nothing follows it
        {"prog\0/ih"s, ""},
        {"prog \0/ih"s, ""},
        {"\0prog /ih"s, ""},
        {"prog \"a\0b\" c"s, "a\0b"s},
        {"prog /i\0h"s, "/i"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(FirstArgument(c.raw), c.want) << "raw [" << c.raw << "]";
}

TEST(IsInfoSwitch, WholeStringByteForByte)
{
    EXPECT_TRUE(IsInfoSwitch("/ih"));
    for (std::string const& other : std::vector<std::string>{"", "/IH", "/iH", "/ih ", " /ih", "/ihx", "/i", "ih", "-ih", "//ih", "\"/ih\"",
                                    "/ih\0"s})
        EXPECT_FALSE(IsInfoSwitch(other)) << "[" << other << "]";
}

TEST(BuildRawCommandLine, QuotesOnlyEmptyOrBlankHoldingArguments)
{
    EXPECT_EQ(Build({}), "");
    EXPECT_EQ(Build({"bin/chromoring"}), "bin/chromoring");
    EXPECT_EQ(Build({"my dir/chromoring", "/ih", "two words", "", "tab\there", "a\"b", "\x7f\xc3\xa9"}),
              "\"my dir/chromoring\" /ih \"two words\" \"\" \"tab\there\" a\"b \x7f\xc3\xa9");
    EXPECT_EQ(Build({"p", "\x01", "x\x1fy", " "}), "p \"\x01\" \"x\x1fy\" \" \"");
}

TEST(BuildRawCommandLine, FirstArgumentComesBack)
{
    for (std::string const& arg : std::vector<std::string>{"/ih", "a b", "a\tb", " ", "\t", "x\ny", "\x01", "\xc3\xa9t\xc3\xa9", "\x7f", "-x",
                                  "a b\tc\x1f"}) {
        EXPECT_EQ(FirstArgument(Build({"chromoring", arg, "next"})), arg) << "[" << arg << "]";
        EXPECT_EQ(FirstArgument(Build({"my dir/chromoring", arg})), arg) << "[" << arg << "]";
    }
    // An empty argument turns into a pair of quotes, which the rule skips: the next one is seen
    // first, and an empty program path gives its place to the first argument.
    EXPECT_EQ(FirstArgument(Build({"chromoring", "", "/ih"})), "/ih");
    EXPECT_EQ(FirstArgument(Build({"chromoring", ""})), "");
    EXPECT_EQ(FirstArgument(Build({"", "/ih", "x"})), "x");
}

TEST(CommandLine, HugeInputs)
{
    std::string const long_arg(1 << 20, 'x');
    std::string const long_spaced = std::string(1 << 19, 'y') + " " + std::string(1 << 19, 'z');
    std::vector<std::string> many = {"chromoring", "/ih"};
    many.resize(20000, "arg with space");
    EXPECT_EQ(FirstArgument(Build(many)), "/ih");
    EXPECT_EQ(FirstArgument(Build({"chromoring", long_arg})), long_arg);
    EXPECT_EQ(FirstArgument(Build({"chromoring", long_spaced, "x"})), long_spaced);
    EXPECT_EQ(FirstArgument(Build({long_spaced, "/ih"})), "/ih");

    std::string pairs = "prog ";
    for (int i = 0; i < 500000; ++i)
        pairs += "\"\"";
    EXPECT_EQ(FirstArgument(pairs + " /ih"), "/ih");
    EXPECT_EQ(FirstArgument("prog \"" + long_arg), "\"" + long_arg);
    EXPECT_EQ(FirstArgument(std::string(1 << 20, ' ')), "");
}

}
