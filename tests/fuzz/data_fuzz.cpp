// The datum's conversions on any value: no crash, and each conversion agrees with an independent
// reading of its rule (the C library's number parsing and printing).

#include "platform/kv/data.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fault(char const* what, std::string const& detail)
{
    std::fprintf(stderr, "data fuzz: %s [%s]\n", what, detail.c_str());
    std::abort();
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A plain decimal number with blanks around it, through strtoll; anything else is 0.
int32_t ReferenceInteger(std::string const& text)
{
    size_t end = text.size();
    while (end > 0 && Blank(text[end - 1]))
        --end;
    std::string const trimmed = text.substr(0, end);
    char const* begin = trimmed.c_str();
    while (Blank(*begin))
        ++begin;
    // strtoll would also take blanks between the sign and the digits; the rule does not.
    char const* digits = begin + (*begin == '+' || *begin == '-');
    if (*digits < '0' || *digits > '9')
        return 0;
    errno = 0;
    char* stop = nullptr;
    long long const value = std::strtoll(begin, &stop, 10);
    if (stop != trimmed.c_str() + trimmed.size())
        return 0;                              // another character, or a NUL inside
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

int32_t ReferenceRounded(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(std::nearbyint(value));
}

void CheckString(std::string const& text)
{
    kv::TData const data = kv::StringData(text);
    int32_t const got = kv::ToInteger(data);
    if (got != ReferenceInteger(text))
        Fault("ToInteger of a string", text);
    if (kv::ToText(data) != text)
        Fault("ToText of a string is not the string", text);
}

void CheckInteger(int32_t value)
{
    kv::TData const data = kv::IntegerData(value);
    std::string const text = kv::ToText(data);
    if (text != std::to_string(value))
        Fault("ToText of an integer", text);
    if (kv::ToInteger(data) != value || kv::ToInteger(kv::StringData(text)) != value)
        Fault("an integer does not read back", text);
}

void CheckReal(double value)
{
    kv::TData const data = kv::RealData(value);
    if (kv::ToInteger(data) != ReferenceRounded(value))
        Fault("ToInteger of a real", std::to_string(value));
    std::string const text = kv::ToText(data);
    if (std::isnan(value)) {
        if (text != (std::signbit(value) ? "-nan" : "nan"))
            Fault("ToText of a NaN", text);
        return;
    }
    // Any text the C library reads back to the very same bits, in the C locale's notation.
    char* stop = nullptr;
    double const back = std::strtod(text.c_str(), &stop);
    if (*stop != '\0' || std::memcmp(&back, &value, sizeof value) != 0)
        Fault("ToText of a real does not read back", text);
    char shortest[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(shortest, sizeof shortest, "%.*g", precision, value);
        if (std::strtod(shortest, nullptr) == value)
            break;
    }
    // No longer than the C library's shortest text that reads back (fewest significant digits,
    // and its own choice between plain and exponent notation).
    if (std::isfinite(value) && text.size() > std::strlen(shortest))
        Fault("ToText of a real is not the shortest", text + " vs " + shortest);
}

}

// The first byte chooses the kind; the rest is the value's bytes (or the text).
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size == 0) {
        if (kv::ToInteger(kv::NullData()) != 0 || !kv::ToText(kv::NullData()).empty())
            Fault("a null datum", "");
        return 0;
    }
    uint8_t const kind = data[0] % 4;
    ++data;
    --size;
    switch (kind) {
    case 0:
        CheckString(std::string(reinterpret_cast<char const*>(data), size));
        break;
    case 1: {
        int32_t value = 0;
        std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
        CheckInteger(value);
        break;
    }
    case 2: {
        double value = 0;
        std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
        CheckReal(value);
        break;
    }
    default: {
        // A datum whose tag names no kind converts like a null one.
        kv::TData unknown = kv::IntegerData(42);
        unknown.type = size ? data[0] : 3;
        if (unknown.type == kv::DataType::Integer || unknown.type == kv::DataType::String ||
            unknown.type == kv::DataType::Real)
            break;
        if (kv::ToInteger(unknown) != 0 || !kv::ToText(unknown).empty())
            Fault("a datum of an unknown kind", std::to_string(unknown.type));
        break;
    }
    }
    return 0;
}
