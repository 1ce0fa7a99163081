/*
 * Makes the datum values that events and pins carry, and converts them to an integer or to text
 * according to their type tag. The makers take a default datum and set the tag and its matching
 * field. The converters switch on the tag and hand numbers to local helpers, which settle
 * malformed, oversized and NaN input with a fixed result, so neither conversion reports an error.
 */
#include "platform/kv/data.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace kv {

namespace {

constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t Highest = std::numeric_limits<int32_t>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int32_t ParseDecimal(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return 0;
    // Accumulate the magnitude, holding it just past the 32-bit range so that any number of
    // digits costs no overflow.
    int64_t const cap = int64_t(Highest) + 1;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > cap)
            magnitude = cap;
    }
    // The cap is one past the highest, so "-2147483648" negates to exactly the lowest, while
    // "2147483648" comes down to 2147483647.
    int64_t const value = negative ? -magnitude : magnitude;
    return value > Highest ? Highest : int32_t(value);
}

int32_t RoundReal(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
    // gives 4. The range tests must precede the cast, because converting a double outside the
    // int32_t range is undefined.
    double const rounded = std::nearbyint(value);
    if (rounded >= double(Highest))
        return Highest;
    if (rounded <= double(Lowest))
        return Lowest;
    return int32_t(rounded);
}

template<class T>
std::string Digits(T value)
{
    // to_chars writes no terminating zero, so the length comes from result.ptr; the shortest form
    // of a double needs at most 24 characters.
    char buffer[32];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}

TData NullData() { return TData{}; }

TData IntegerData(int32_t value)
{
    TData data;
    data.type = DataType::Integer;
    data.integer = value;
    return data;
}

TData StringData(std::string text)
{
    TData data;
    data.type = DataType::String;
    data.string = std::make_shared<std::string const>(std::move(text));
    return data;
}

TData RealData(double value)
{
    TData data;
    data.type = DataType::Real;
    data.real = value;
    return data;
}

int32_t ToInteger(TData const& data)
{
    switch (data.type) {
    case DataType::Integer: return data.integer;
    case DataType::String: return data.string ? ParseDecimal(*data.string) : 0;
    case DataType::Real: return RoundReal(data.real);
    default: return 0;
    }
}

std::string ToText(TData const& data)
{
    switch (data.type) {
    case DataType::Integer: return Digits(data.integer);
    case DataType::String: return data.string ? *data.string : std::string();
    case DataType::Real: return Digits(data.real);
    default: return std::string();
    }
}

}
