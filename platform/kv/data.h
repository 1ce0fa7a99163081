#pragma once
// The datum: the one typed value that every event carries and every data pin answers.

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

// Type tags of a datum.
struct DataType {
    static constexpr uint8_t Null = 0;
    static constexpr uint8_t Integer = 1;
    static constexpr uint8_t String = 2;
    static constexpr uint8_t Real = 7;
};

// Only the field that the tag names is meaningful. Copies are cheap: the text is shared and never
// changed in place, so a receiver that replaces its copy's text leaves every other copy alone.
struct TData {
    uint8_t type = DataType::Null;
    int32_t integer = 0;
    std::shared_ptr<std::string const> string;   // no text is the empty text
    double real = 0;
    uintptr_t link1 = 0;                         // chained values; zero in every datum made here
    uintptr_t link2 = 0;
};

TData NullData();
TData IntegerData(int32_t value);
TData StringData(std::string text);
TData RealData(double value);

// The datum as an integer:
// - an integer gives itself;
// - a string is read as a plain decimal number: optional blanks (space, tab, line breaks) around
//   it, an optional "+" or "-", then one or more digits "0" to "9". Any other text ("", "12abc",
//   "0x10", "1.5", "- 5") gives 0. A number beyond 32 bits is clamped to -2147483648..2147483647;
// - a real is rounded to the nearest integer, ties to even, and clamped to the same range;
//   a NaN gives 0;
// - a null datum or an unknown tag gives 0.
int32_t ToInteger(TData const& data);

// The datum as text:
// - an integer gives its decimal digits, with "-" in front when negative;
// - a string gives itself;
// - a real gives the shortest text that reads back as the same double, with "." as the decimal
//   point whatever the locale, and an exponent only where that is shorter: 0.1 -> "0.1",
//   2.0 -> "2", -0.0 -> "-0", 1e21 -> "1e+21"; the special values are "inf", "-inf" and "nan"
//   ("-nan" with the sign bit set);
// - a null datum or an unknown tag gives the empty text.
std::string ToText(TData const& data);

}
