#include "platform/display/scale.h"

#include <cmath>
#include <cstring>

namespace display {

namespace {

constexpr int kMaxScale = 8;   // beyond this the density is a broken setting, not a screen

// One device pixel of the 32-bit format, blue in the lowest byte.
inline uint32_t Pixel32(uint8_t const* bgr)
{
    return uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16 | 0xFF000000u;
}

inline void Put32(uint8_t* out, uint32_t value)
{
    std::memcpy(out, &value, 4);   // the buffer's rows need not be aligned
}

inline void Put24(uint8_t* out, uint8_t const* bgr)
{
    out[0] = bgr[0];
    out[1] = bgr[1];
    out[2] = bgr[2];
}

// Calls emit with each of `count` source pixels as blue | green << 8 | red << 16 | 255 << 24,
// or with two of them at once (the first in the low half) where that is faster. Four pixels
// are twelve bytes: read as two overlapping words and split by shifts and masks, they cost a
// fraction of gathering bytes.
template<class One, class Two>
inline void ForEachPixel(uint8_t const* src, int count, One&& one, Two&& two)
{
    constexpr uint64_t opaque = 0xFF000000FF000000u;
    constexpr uint64_t low = 0xFFFFFFu;
    constexpr uint64_t high = low << 32;
    int i = 0;
    for (; i + 4 <= count; i += 4, src += 12) {
        uint64_t first, second;   // bytes 0..7 and 4..11
        std::memcpy(&first, src, 8);
        std::memcpy(&second, src + 4, 8);
        two((first & low) | ((first << 8) & high) | opaque);
        two(((second >> 16) & low) | ((second >> 8) & high) | opaque);
    }
    for (; i < count; ++i, src += 3)
        one(Pixel32(src));
}

// Whole blocks of `count` source pixels, each written `n` times: the common scales get loops
// of a fixed length that the compiler unrolls.
template<int N>
void Blocks32(uint8_t const* src, int count, int n, uint8_t* out)
{
    int const width = N > 0 ? N : n;
    auto one = [&](uint32_t value) {
        if constexpr (N == 2) {
            uint64_t const pair = value | uint64_t(value) << 32;
            std::memcpy(out, &pair, 8);
            out += 8;
        } else {
            for (int k = 0; k < width; ++k, out += 4)
                Put32(out, value);
        }
    };
    auto two = [&](uint64_t values) {
        if constexpr (N == 1) {
            std::memcpy(out, &values, 8);
            out += 8;
        } else if constexpr (N == 2) {
            // Both pixels doubled in one 16-byte store.
            uint64_t const first = values & 0xFFFFFFFFu, second = values >> 32;
            uint64_t const pairs[2] = {first | first << 32, second | second << 32};
            std::memcpy(out, pairs, 16);
            out += 16;
        } else {
            one(uint32_t(values));
            one(uint32_t(values >> 32));
        }
    };
    ForEachPixel(src, count, one, two);
}

// Three-byte pixels are stored as four-byte words that overlap, each next store overwriting
// the spare byte of the last; the final pixel of the run is stored exactly, so that nothing
// past the run changes.
template<int N>
void Blocks24(uint8_t const* src, int count, int n, uint8_t* out)
{
    if (count <= 0)
        return;
    int const width = N > 0 ? N : n;
    auto one = [&](uint32_t value) {
        if constexpr (N == 2) {
            uint64_t const pair = (value & 0xFFFFFFu) | uint64_t(value) << 24;
            std::memcpy(out, &pair, 8);
            out += 6;
        } else {
            for (int k = 0; k < width; ++k, out += 3)
                Put32(out, value);
        }
    };
    auto two = [&](uint64_t values) {
        one(uint32_t(values));
        one(uint32_t(values >> 32));
    };
    ForEachPixel(src, count - 1, one, two);
    for (int k = 0; k < width; ++k, out += 3)
        Put24(out, src + 3 * (count - 1));
}

// Device pixels [x0, x1) of the scaled window from one source row, into out (device pixel x0).
// The first and last blocks may be cut by the buffer's edges.
template<DeviceFormat F>
void ExpandRow(uint8_t const* src_row, int x0, int x1, int n, uint8_t* out)
{
    constexpr int bytes = F == DeviceFormat::Bgrx32 ? 4 : 3;
    if constexpr (F == DeviceFormat::Bgr24) {
        if (n == 1) {
            std::memcpy(out, src_row + 3 * x0, size_t(x1 - x0) * 3);
            return;
        }
    }
    auto part = [&](int sx, int count) {
        uint8_t const* px = src_row + 3 * sx;
        for (int k = 0; k < count; ++k, out += bytes) {
            if constexpr (F == DeviceFormat::Bgrx32)
                Put32(out, Pixel32(px));
            else
                Put24(out, px);
        }
    };
    int x = x0;
    if (int const cut = x % n) {
        int const count = n - cut < x1 - x ? n - cut : x1 - x;
        part(x / n, count);
        x += count;
    }
    int const whole = (x1 - x) / n;
    uint8_t const* src = src_row + 3 * (x / n);
    auto blocks = F == DeviceFormat::Bgrx32 ? (n == 1 ? Blocks32<1> : n == 2 ? Blocks32<2> : Blocks32<0>)
                                            : (n == 2 ? Blocks24<2> : Blocks24<0>);
    blocks(src, whole, n, out);
    out += size_t(whole) * size_t(n) * bytes;
    x += whole * n;
    if (x < x1)
        part(x / n, x1 - x);
}

template<DeviceFormat F>
void ScaleRows(gfx::Bitmap const& src, base::Rect target, int n, DeviceBuffer const& dst)
{
    constexpr int bytes = F == DeviceFormat::Bgrx32 ? 4 : 3;
    size_t const row_bytes = size_t(target.width()) * bytes;
    uint8_t const* previous = nullptr;
    for (int y = target.top; y < target.bottom; ++y) {
        uint8_t* out = dst.bits + (y - dst.origin.y) * dst.stride + std::ptrdiff_t(target.left - dst.origin.x) * bytes;
        // The other rows of a block repeat its first one.
        if (previous && y % n != 0)
            std::memcpy(out, previous, row_bytes);
        else
            ExpandRow<F>(src.row(y / n), target.left, target.right, n, out);
        previous = out;
    }
}

}

void ScaleUp(gfx::Bitmap const& src, base::Rect region, int scale, DeviceBuffer const& dst)
{
    if (scale < 1 || !dst.bits)
        return;
    base::Rect const buffer = base::Rect::from_size(dst.origin.x, dst.origin.y, dst.width, dst.height);
    base::Rect const target = ScaleRect(region.intersect(src.bounds()), scale).intersect(buffer);
    if (target.empty())
        return;
    if (dst.format == DeviceFormat::Bgrx32)
        ScaleRows<DeviceFormat::Bgrx32>(src, target, scale, dst);
    else
        ScaleRows<DeviceFormat::Bgr24>(src, target, scale, dst);
}

int ScaleForDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0)
        return 1;
    double const scale = std::ceil(dpi / 96.0 - 0.5);
    if (scale < 1)
        return 1;
    return scale > kMaxScale ? kMaxScale : int(scale);
}

}
