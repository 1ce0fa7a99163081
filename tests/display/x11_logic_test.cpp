// The X11 display's reading of the desktop's density, its keys and its icon property: what it
// decides from the server's bytes, without a server.

#include "platform/display/keys.h"
#include "platform/display/x11/density.h"
#include "platform/display/x11/icon_words.h"
#include "platform/display/x11/keysyms.h"
#include "platform/display/x11/pixel_format.h"
#include "platform/display/x11/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace display::x11 {
namespace {

// The scale is the density over 96, rounded: 143.9 gives 1.499 and so 1, while 144.1 gives 2. An
// exact half goes down, so 144 (1.5) stays at 1 and 240 (2.5) at 2. Zero, negative and NaN
// densities fall back to 1, and 1e9 shows the upper bound of 8.
TEST(X11Density, ScaleIsTheNearestIntegerWithTiesDownAndAtLeastOne)
{
    struct Case {
        double dpi;
        int scale;
    };
    for (Case const c : {Case{96, 1}, {0, 1}, {-5, 1}, {NAN, 1}, {47, 1}, {143.9, 1}, {144, 1}, {144.1, 2},
                         {192, 2}, {240, 2}, {240.5, 3}, {288, 3}, {1e9, 8}})
        EXPECT_EQ(ScaleForDpi(c.dpi), c.scale) << "at " << c.dpi << " dpi";
}

TEST(X11Density, XftDpiFromTheResourceDatabase)
{
    struct Case {
        char const* resources;
        std::optional<double> dpi;
    };
    // The resource name has to match in full, so neither a longer name nor a wildcard entry
    // counts. Tabs, spaces and a carriage return around the number are tolerated, and a value that
    // is not a positive number gives nullopt rather than a default.
    for (Case const& c : {Case{"Xft.dpi:\t192\n", 192.0},
                          {"Xft.antialias:\t1\nXft.dpi: 144.5\r\nXft.hinting:\t1", 144.5},
                          {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192.0},      // the last entry wins
                          {"Xft.dpix:\t192\n*dpi:\t192\n", std::nullopt},
                          {"Xft.dpi:\tlarge\n", std::nullopt},
                          {"Xft.dpi:\t-96\n", std::nullopt},
                          {"", std::nullopt}})
        EXPECT_EQ(XftDpiFromResources(c.resources), c.dpi) << c.resources;
}

// The settings daemon's property: a header, then settings of three kinds.
class XSettings {
public:
    // The header is 12 bytes: the byte-order mark with three bytes of padding, the serial, then
    // the count at offset 8, which count() overwrites later.
    explicit XSettings(bool big_endian) : m_big(big_endian)
    {
        m_bytes = {uint8_t(big_endian ? 1 : 0), 0, 0, 0};
        u32(7);   // serial
        u32(0);   // count, set as settings are added
    }
    // Each adder ends in count(), which returns the builder, so calls can be chained. A negative
    // value is stored as its two's complement: -1 becomes 0xffffffff.
    XSettings& integer(std::string const& name, int32_t value) { head(0, name); u32(uint32_t(value)); return count(); }
    XSettings& text(std::string const& name, std::string const& value)
    {
        head(1, name);
        // The length is that of the text without its padding: "Adwaita" is written as 7 followed
        // by 8 bytes, the last of them zero.
        u32(uint32_t(value.size()));
        bytes(value);
        return count();
    }
    // A colour carries 8 bytes of value where an integer carries 4, so a reader that skips it by
    // the wrong size loses its place for the settings after it.
    XSettings& colour(std::string const& name) { head(2, name); bytes(std::string(8, '\x10')); return count(); }
    std::vector<uint8_t> const& data() const { return m_bytes; }

private:
    void u32(uint32_t v)
    {
        // The value 7 becomes 0 0 0 7 in big-endian order and 7 0 0 0 in little-endian; the cast
        // keeps the low byte of each shift.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(uint8_t(m_big ? v >> (8 * (3 - i)) : v >> (8 * i)));
    }
    void bytes(std::string const& s)
    {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        // This pads the whole buffer, not the string. The two agree only because each string
        // starts at a multiple of 4, after the 12-byte header and whole 4-byte fields; a field of
        // another size would break that.
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    void head(uint8_t type, std::string const& name)
    {
        m_bytes.push_back(type);
        m_bytes.push_back(0);
        uint16_t const n = uint16_t(name.size());
        m_bytes.push_back(uint8_t(m_big ? n >> 8 : n));
        m_bytes.push_back(uint8_t(m_big ? n : n >> 8));
        bytes(name);
        u32(1);   // last-change serial
    }
    XSettings& count()
    {
        ++m_count;
        // The count is rewritten after each setting, in the buffer's own byte order, so data() is
        // a complete property at any point of the chain.
        for (int i = 0; i < 4; ++i)
            m_bytes[8 + size_t(i)] = uint8_t(m_big ? m_count >> (8 * (3 - i)) : m_count >> (8 * i));
        return *this;
    }
    bool m_big;
    uint32_t m_count = 0;
    std::vector<uint8_t> m_bytes;
};

TEST(X11Density, XftDpiFromTheSettingsDaemonInEitherByteOrder)
{
    for (bool const big : {false, true}) {
        XSettings s(big);
        // Xft/DPI holds 1024ths of a dot per inch, hence 192 * 1024 for 192.0. It comes last so
        // that the reader must first step over a setting of each kind.
        s.text("Net/ThemeName", "Adwaita").colour("Gtk/Colour").integer("Xft/Antialias", 1).integer("Xft/DPI", 192 * 1024);
        EXPECT_EQ(XftDpiFromXSettings(s.data()), 192.0) << (big ? "big-endian" : "little-endian");
    }
    XSettings unset(false);
    // -1 means that no density is set; it must not come out as a density of -1/1024.
    unset.integer("Xft/DPI", -1);
    EXPECT_EQ(XftDpiFromXSettings(unset.data()), std::nullopt);

    // Cut anywhere, the property gives nothing rather than reading past its end.
    XSettings full(false);
    // The density has to be the last setting: its value fills the final 4 of the 68 bytes, so each
    // cut from 0 to 67 loses part of it. With another setting after it, a late cut would leave the
    // density whole.
    full.text("Net/ThemeName", "Adwaita").integer("Xft/DPI", 120 * 1024);
    std::vector<uint8_t> const& bytes = full.data();
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(XftDpiFromXSettings({bytes.data(), n}), std::nullopt) << "cut at " << n;
}

// A density no screen can show at is lowered to the largest scale at which the window fits.
TEST(X11Density, ScaleIsLoweredUntilTheWindowFits)
{
    struct Case {
        int scale;
        base::Size window, area;
        int fitting;
    };
    // In the first case 3 times 360 by 215 is 1080 by 645, which fits, while 4 times the width is
    // 1440 and does not. The fourth and fifth cases take one pixel from the area 1080 by 645
    // needs, in width and then in height. In the last, 8 times 1 << 28 is 2 to the 31st, one more
    // than an int holds.
    for (Case const c : {Case{8, {360, 215}, {1280, 1024}, 3},   // 99999 dpi on a 1280 by 1024 screen
                         {2, {360, 215}, {1280, 1024}, 2},       // fits as it is
                         {3, {360, 215}, {1080, 645}, 3},        // to the pixel, both ways
                         {3, {360, 215}, {1079, 1024}, 2},
                         {3, {360, 215}, {1280, 644}, 2},
                         {4, {360, 215}, {200, 100}, 1},         // never below 1
                         {8, {1 << 28, 10}, {1280, 1024}, 1}})   // no overflow on the way
        EXPECT_EQ(FittingScale(c.scale, c.window, c.area), c.fitting)
            << c.window.width << " by " << c.window.height << " at " << c.scale << " on " << c.area.width << " by "
            << c.area.height;
}

TEST(X11Placement, ExtentsAreTakenOnlyWhileTheFrameFits)
{
    base::Rect const work{0, 0, 1280, 1024};
    base::Size const client{354, 190};
    struct Case {
        std::vector<uint32_t> words;
        bool taken;
    };
    // The words are left, right, top and bottom. In the second case 463 + 354 + 463 is 1280 and
    // 417 + 190 + 417 is 1024, so one more pixel on the left is refused. Added in 32 bits,
    // 0xffffffff + 1 would wrap to 0 and seem to fit.
    for (Case const& c : {Case{{1, 1, 22, 4}, true},
                          {{463, 463, 417, 417}, true},          // exactly the work area
                          {{464, 463, 417, 417}, false},
                          {{100000, 100000, 100000, 100000}, false},
                          {{0xffffffff, 1, 1, 1}, false},        // -1 read as a length
                          {{1, 1, 22}, false}}) {
        std::optional<FrameExtents> const e = PlausibleExtents(c.words, client, work);
        EXPECT_EQ(e.has_value(), c.taken) << c.words[0] << " on the left";
        if (e) {
            EXPECT_EQ(e->top, int(c.words[2]));
        }
    }
}

TEST(X11Placement, WorkAreaIsThePrimaryMonitorsPartOfTheDesktops)
{
    base::Size const screen{2560, 1024};
    base::Rect const left_monitor{0, 0, 1280, 1024};
    struct Case {
        char const* what;
        std::optional<base::Rect> monitor;
        std::vector<uint32_t> area;
        base::Rect work;
    };
    // The area's words are x, y, width and height, while a Rect holds its edges: 30 + 994 gives
    // the bottom edge 1024, and the right edge 2560 is cut to the monitor's 1280. Where the area
    // and the monitor do not meet, the monitor alone is used; where the monitor misses the screen,
    // the whole screen is.
    for (Case const& c : {Case{"no monitor, no area", std::nullopt, {}, {0, 0, 2560, 1024}},
                          {"a panel on top", left_monitor, {0, 30, 2560, 994}, {0, 30, 1280, 1024}},
                          {"an area off the monitor", left_monitor, {1500, 0, 100, 100}, left_monitor},
                          {"an area of wrapped numbers", left_monitor, {0xfffffff0, 0, 100000, 100000}, left_monitor},
                          {"a monitor off the screen", base::Rect{4000, 0, 5000, 100}, {}, {0, 0, 2560, 1024}}})
        EXPECT_EQ(WorkArea(screen, c.monitor, c.area), c.work) << c.what;
}

TEST(X11Placement, TheFrameStaysOnTheWorkArea)
{
    base::Rect const work{0, 30, 1280, 1024};
    struct Case {
        base::Point frame;
        base::Size size;
        base::Point kept;
    };
    // Past the far edges the frame is moved back by its own size: 1280 - 360 is 920 and 1024 - 215
    // is 809. For a frame larger than the area that would give -720, so the left and top edges
    // take precedence and the title stays reachable.
    for (Case const c : {Case{{463, 400}, {360, 215}, {463, 400}},        // inside: where it was
                         {{-99654, -99629}, {360, 215}, {0, 30}},         // centred with a huge frame
                         {{1200, 1000}, {360, 215}, {920, 809}},          // past the far edges
                         {{-50, 500}, {2000, 2000}, {0, 30}}})            // larger than the work area
        EXPECT_EQ(KeepFrameInside(c.frame, c.size, work), c.kept) << c.frame.x << ", " << c.frame.y;
    // Coordinates are held to the range of a signed 16-bit number; a plain cast would turn 40000
    // into -25536, on the opposite side.
    EXPECT_EQ(RequestCoordinate(40000), 32767);
    EXPECT_EQ(RequestCoordinate(-40000), -32768);
    EXPECT_EQ(RequestCoordinate(-5), -5);
}

// A 24-bit pixel in the bits of a 16-, 15- and 30-bit screen: fewer bits keep the top ones,
// more spread the channel over their whole range; the bytes go least significant first.
TEST(X11PixelFormat, TwentyFourBitPixelsInTheScreensOwnBits)
{
    struct Case {
        char const* what;
        uint32_t red, green, blue;
        int bytes;
        uint8_t r, g, b;
        uint32_t pixel;
    };
    // Worked for the second case: 0x84 keeps 5 bits, 0x10, at bit 11 (0x8000); 0x82 keeps 6 bits,
    // 0x20, at bit 5 (0x0400); 0x0f keeps 5 bits, 0x01; together 0x8401. Widened to 10 bits, 0x80
    // becomes 0x200 with its top two bits repeated below, 0x202, which is how 255 reaches the full
    // 0x3ff.
    for (Case const& c : {Case{"5-6-5 white", 0xf800, 0x07e0, 0x001f, 2, 255, 255, 255, 0xffff},
                          {"5-6-5 of 0x84, 0x82, 0x0f", 0xf800, 0x07e0, 0x001f, 2, 0x84, 0x82, 0x0f, 0x8401},
                          {"5-5-5 pure green", 0x7c00, 0x03e0, 0x001f, 2, 0, 255, 0, 0x03e0},
                          {"10 a channel, white", 0x3ff00000, 0xffc00, 0x3ff, 4, 255, 255, 255, 0x3fffffff},
                          {"10 a channel, 0x80 0x01 0xfe", 0x3ff00000, 0xffc00, 0x3ff, 4, 0x80, 0x01, 0xfe,
                           0x202u << 20 | 0x004u << 10 | 0x3fbu}}) {
        ASSERT_TRUE(PixelConverter::Converts(c.red, c.green, c.blue)) << c.what;
        PixelConverter const convert(c.red, c.green, c.blue, c.bytes);
        EXPECT_EQ(convert.pixel(c.r, c.g, c.b), c.pixel) << c.what;
        // A source pixel is four bytes, blue first and the fourth unused. The second pixel is
        // black, so that a first pixel written too wide shows up in the bytes after it.
        uint8_t const from[8] = {c.b, c.g, c.r, 0, 0, 0, 0, 0};
        uint8_t to[8] = {};
        convert.convert_row(from, to, 2);
        uint32_t got = 0;
        for (int i = c.bytes - 1; i >= 0; --i)
            got = got << 8 | to[i];
        EXPECT_EQ(got, c.pixel) << c.what << " in a row";
        EXPECT_EQ(to[c.bytes], 0) << c.what << ": the black pixel beside it";
    }
    EXPECT_FALSE(PixelConverter::Converts(0xf0f0, 0x0f00, 0x000f)) << "a mask with a gap";
    EXPECT_FALSE(PixelConverter::Converts(0xff00, 0x0ff0, 0x000f)) << "masks that overlap";
    EXPECT_FALSE(PixelConverter::Converts(0, 0, 0)) << "no masks, as a PseudoColor visual has";
}

TEST(X11Keys, SymbolsBecomeTheWindowSystemsVirtualKeys)
{
    using namespace vk;
    struct Case {
        uint32_t base, now, vk;
    };
    // The first symbol is the key's plain one, the second what it gives under the present
    // modifiers. The plain one names the key, so '7' with '&' is still '7'; on the keypad the
    // second decides between a digit and a movement key.
    for (Case const c : {
             Case{'a', 'A', 'A'}, {'7', '&', '7'}, {0xffc2, 0xffc2, VK_F1 + 4}, {0xffd5, 0xffd5, 0x87},
             {0xff50, 0xff50, VK_HOME}, {0xff55, 0xff55, VK_PRIOR}, {0xffff, 0xffff, VK_DELETE},
             {0xfe20, 0xfe20, VK_TAB}, {0xffe3, 0xffe3, VK_CONTROL}, {0xfe03, 0xfe03, VK_MENU},
             {' ', ' ', VK_SPACE}, {'\'', '"', VK_OEM_7}, {';', ':', VK_OEM_1},
             {0xff97, 0xff97, VK_UP},        // the keypad's 8 with Num Lock off
             {0xff97, 0xffb8, VK_NUMPAD0 + 8},   // and on
             {0xff9f, 0xffae, VK_DECIMAL}, {0xff9f, 0xff9f, VK_DELETE}, {0xff9d, 0xff9d, VK_CLEAR},
             {0xff8d, 0xff8d, VK_RETURN},
             {0x6c6, 0x6c6, 0},              // a Cyrillic letter: the first layout decides instead
         })
        EXPECT_EQ(VirtualKeyOfSymbol(c.base, c.now), c.vk) << std::hex << c.base << " / " << c.now;
    // By place, for layouts whose symbols name no key: the kernel's key number plus 8.
    struct Place {
        uint8_t keycode;
        uint32_t vk;
    };
    // Keycode 38 is kernel key 30, the A key, whatever the layout prints there. Keys that type no
    // character, such as 9 (Escape) and 36 (Return), give 0, as does 0, which lies below the
    // offset of 8.
    for (Place const p : {Place{38, 'A'}, {54, 'C'}, {58, 'M'}, {24, 'Q'}, {10, '1'}, {19, '0'}, {48, VK_OEM_7},
                          {61, VK_OEM_2}, {9, 0}, {36, 0}, {0, 0}})
        EXPECT_EQ(VirtualKeyOfPosition(p.keycode), p.vk) << "keycode " << int(p.keycode);

    EXPECT_TRUE(StartsCompose(0xfe51));   // dead acute
    EXPECT_TRUE(StartsCompose(0xff20));   // the Compose key
    EXPECT_FALSE(StartsCompose('a'));
}

// Makes a one-coloured icon whose red value tells which image a pixel came from.
IconImage Square(int size, uint8_t red)
{
    IconImage icon;
    icon.size = size;
    for (int i = 0; i < size * size; ++i)
        icon.rgba.insert(icon.rgba.end(), {red, 0x20, 0x30, 0x80});
    return icon;
}

TEST(X11Icon, EveryImageTheOneForTheScaleFirst)
{
    std::vector<IconImage> icons = {Square(16, 1), Square(48, 2), Square(32, 3)};
    icons.push_back({8, {}});   // too few bytes for its size: left out

    auto sizes = [](std::vector<uint32_t> const& words) {
        std::vector<uint32_t> found;
        // Each image is its width, its height and then width times height pixels, so a 16-pixel
        // icon moves the walk on by 258 words. The bound is on at + 1 because the height is read
        // as well.
        for (size_t at = 0; at + 1 < words.size(); at += 2 + size_t(words[at]) * words[at + 1])
            found.push_back(words[at]);
        return found;
    };
    std::vector<uint32_t> const at1 = IconProperty(icons, 1);
    // The order agrees with the distance from 32 times the scale: at scale 1, 16 and 48 are
    // equally far from 32 and keep their input order; at scale 2 the sizes run 48, 32, 16 towards
    // 64.
    EXPECT_EQ(sizes(at1), (std::vector<uint32_t>{32, 16, 48}));
    EXPECT_EQ(at1.size(), size_t(3 * 2 + 32 * 32 + 16 * 16 + 48 * 48));
    // Word 2 is the first pixel after width and height, and its red of 3 shows that it belongs to
    // the 32-pixel icon. Multiplied by the alpha of 0x80, 0x20 would have become 0x10.
    EXPECT_EQ(at1[2], 0x80032030u);   // straight alpha, then red, green, blue
    EXPECT_EQ(sizes(IconProperty(icons, 2)), (std::vector<uint32_t>{48, 32, 16}));
    EXPECT_TRUE(IconProperty({}, 1).empty());
}

}
}
