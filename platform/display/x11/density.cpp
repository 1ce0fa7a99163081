/*
 * Finds the desktop's dots per inch in the bytes the X server holds, and lowers a scale until a
 * window fits. XftDpiFromResources walks text lines, while XftDpiFromXSettings steps a
 * SettingsReader through a binary list whose entries have no index, so an entry is reached only by
 * measuring those before it. Both answer nullopt when no usable density is found. Nothing is kept
 * between calls.
 */
#include "platform/display/x11/density.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace display::x11 {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<double> PositiveNumber(std::string_view text)
{
    // The view need not end in a zero byte, which strtod relies on to stop, hence the copy.
    std::string const s(text);
    char* end = nullptr;
    double const value = std::strtod(s.c_str(), &end);
    // The whole text must be the number: "96" passes, while "96dpi", "inf", "0" and empty text
    // give nullopt.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

// Reads the settings' numbers in the byte order the daemon wrote them in.
class SettingsReader {
public:
    // The reads check no bounds themselves: the caller asks has() for the bytes first.
    explicit SettingsReader(std::span<uint8_t const> bytes) : m_bytes(bytes)
    {
        m_big = !bytes.empty() && bytes[0] == 1;
    }
    bool has(size_t n) const { return m_at + n <= m_bytes.size(); }
    void skip(size_t n) { m_at += n; }
    uint8_t u8() { return m_bytes[m_at++]; }
    uint16_t u16()
    {
        uint16_t const a = m_bytes[m_at], b = m_bytes[m_at + 1];
        m_at += 2;
        // The bytes 01 02 read as 258 when m_big is set and as 513 otherwise.
        return m_big ? uint16_t(a << 8 | b) : uint16_t(b << 8 | a);
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t const byte = m_bytes[m_at + size_t(i)];
            v |= m_big ? byte << (8 * (3 - i)) : byte << (8 * i);
        }
        m_at += 4;
        return v;
    }
    // The view points into the property's bytes and is valid only as long as they are.
    std::string_view text(size_t n)
    {
        std::string_view const s(reinterpret_cast<char const*>(m_bytes.data() + m_at), n);
        m_at += n;
        return s;
    }

private:
    std::span<uint8_t const> m_bytes;
    size_t m_at = 0;
    bool m_big = false;
};

// Rounds up to a multiple of 4: the 7 bytes of "Xft/DPI" take 8, and 8 stays 8.
constexpr size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

}

int FittingScale(int scale, base::Size window, base::Size area)
{
    // The products are taken in 64 bits so that a large window cannot overflow. A window of
    // 800x600 at scale 3 on 1920x1080 is too wide at 3 (2400) and too tall at 2 (1200), so it ends
    // at 1.
    while (scale > 1 && (int64_t(window.width) * scale > area.width || int64_t(window.height) * scale > area.height))
        --scale;
    return std::max(scale, 1);
}

std::optional<double> XftDpiFromResources(std::string_view resources)
{
    std::optional<double> found;
    while (!resources.empty()) {
        size_t const end = resources.find('\n');
        std::string_view const line = resources.substr(0, end);
        // A last line without a newline leaves nothing to read, which ends the loop.
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        size_t const colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi")
            continue;
        found = PositiveNumber(Trim(line.substr(colon + 1)));   // the last entry wins, as in a merge
    }
    return found;
}

std::optional<double> XftDpiFromXSettings(std::span<uint8_t const> settings)
{
    enum : uint8_t { Integer = 0, String = 1, Colour = 2 };
    SettingsReader r(settings);
    if (!r.has(12))
        return std::nullopt;
    r.skip(8);   // byte order, padding, serial
    uint32_t const count = r.u32();
    for (uint32_t i = 0; i < count; ++i) {
        // Covers the type, a pad byte and the name's length. Since the count comes from the
        // property, these checks are what stops a count larger than the data.
        if (!r.has(4))
            return std::nullopt;
        uint8_t const type = r.u8();
        r.skip(1);
        size_t const name_length = r.u16();
        if (!r.has(Padded(name_length) + 4))
            return std::nullopt;
        std::string_view const name = r.text(name_length);
        r.skip(Padded(name_length) - name_length + 4);   // padding, last-change serial
        if (type == Integer) {
            if (!r.has(4))
                return std::nullopt;
            int32_t const value = int32_t(r.u32());
            // A stored 98304 is 96 dots per inch; -1 and 0 give nullopt.
            if (name == "Xft/DPI")
                return value > 0 ? std::optional<double>(value / 1024.0) : std::nullopt;
        } else if (type == String) {
            if (!r.has(4))
                return std::nullopt;
            size_t const length = r.u32();
            if (!r.has(Padded(length)))
                return std::nullopt;
            r.skip(Padded(length));
        } else if (type == Colour) {
            if (!r.has(8))
                return std::nullopt;
            r.skip(8);
        } else {
            // The size of an unknown type's value is not known, so the next entry cannot be found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}
