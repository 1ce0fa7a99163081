#include "chromoring/marker_spans.h"

#include "chromoring/marker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace chromoring {

namespace {

// The marker's strokes are one pixel wide and anti-aliased: a pixel whose centre lies further
// than half the pen and one pixel of soft edge from a stroke's middle keeps its colour. The
// spans reach two pixels more.
constexpr double kReach = 0.5 + 1 + 2;

// Rounded down and up, for the small values of a frame's places, without the library's
// general rounding, which costs more than the copy of a short span.
int32_t Floor(double v)
{
    int32_t const i = int32_t(v);
    return double(i) > v ? i - 1 : i;
}

int32_t Ceil(double v)
{
    int32_t const i = int32_t(v);
    return double(i) < v ? i + 1 : i;
}

// The pixels of row y from x0 to x1, rounded outward and cut to the frame.
void Add(std::vector<RowSpan>& spans, int32_t side, int32_t y, double x0, double x1)
{
    int32_t const left = std::max(0, Floor(x0));
    int32_t const right = std::min(side - 1, Ceil(x1));
    if (y >= 0 && y < side && left <= right)
        spans.push_back({y, left, right});
}

// Near a one-pixel circle around (cx, cy): in each row, the one or two spans of the ring
// between the radii r - kReach and r + kReach.
void AddCircle(std::vector<RowSpan>& spans, int32_t side, double cx, double cy, double r)
{
    double const outer = r + kReach, inner = r - kReach;
    int32_t const top = std::max(0, Floor(cy - outer));
    int32_t const bottom = std::min(side - 1, Ceil(cy + outer));
    for (int32_t y = top; y <= bottom; ++y) {
        double const dy = y - cy;
        double const out2 = outer * outer - dy * dy;
        if (out2 < 0)
            continue;
        double const out = std::sqrt(out2);
        double const in2 = inner > 0 ? inner * inner - dy * dy : -1;
        if (in2 <= 0) {   // the row passes the inner radius nowhere: one span
            Add(spans, side, y, cx - out, cx + out);
            continue;
        }
        double const in = std::sqrt(in2);
        Add(spans, side, y, cx - out, cx - in);
        Add(spans, side, y, cx + in, cx + out);
    }
}

// Near a one-pixel line from a to b: in each row, the pixels within kReach, across and along,
// of the part of the line that comes within kReach of the row.
void AddLine(std::vector<RowSpan>& spans, int32_t side, base::Point a, base::Point b)
{
    int32_t const top = std::max(0, Floor(std::min(a.y, b.y) - kReach));
    int32_t const bottom = std::min(side - 1, Ceil(std::max(a.y, b.y) + kReach));
    for (int32_t y = top; y <= bottom; ++y) {
        double t0 = 0, t1 = 1;   // that part, as fractions of the way from a to b
        if (a.y != b.y) {
            t0 = (y - kReach - a.y) / double(b.y - a.y);
            t1 = (y + kReach - a.y) / double(b.y - a.y);
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
        }
        double const x0 = a.x + t0 * (b.x - a.x), x1 = a.x + t1 * (b.x - a.x);
        Add(spans, side, y, std::min(x0, x1) - kReach, std::max(x0, x1) + kReach);
    }
}

// A span's bytes, widened to whole blocks within its row: a block of 16 bytes costs no more
// to copy than one byte, and any pixel may be put back before the new marker is drawn.
constexpr size_t kBlock = 16;

struct Bytes {
    size_t begin, end;
};

Bytes Widened(RowSpan s, size_t row_bytes)
{
    size_t const begin = size_t(s.left) * 3, end = size_t(s.right + 1) * 3;
    if (row_bytes < kBlock)
        return {begin, end};
    return {begin & ~(kBlock - 1), std::min(row_bytes, (end + kBlock - 1) & ~(kBlock - 1))};
}

}

void AddOutlineSpans(std::vector<RowSpan>& spans, int32_t side)
{
    double const rim = (side - 2) / 2.0;   // the outline's box is (0, 0, side - 2, side - 2)
    AddCircle(spans, side, rim, rim, rim);
}

void AddRingSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t saturation)
{
    RingBox const box = SaturationRing(R, saturation);
    AddCircle(spans, side, box.x + box.width / 2.0, box.y + box.height / 2.0, box.width / 2.0);
}

void AddLineSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation)
{
    if (saturation != 0)
        if (std::optional<base::Point> const end = HueLineEnd(R, hue))
            AddLine(spans, side, {R, R}, *end);
}

void AddPointerSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation)
{
    AddRingSpans(spans, side, R, saturation);
    AddLineSpans(spans, side, R, hue, saturation);
}

void AddMarkerSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation)
{
    AddOutlineSpans(spans, side);
    AddPointerSpans(spans, side, R, hue, saturation);
}

void CopySpans(gfx::Bitmap& frame, gfx::Bitmap const& disc, std::span<RowSpan const> spans)
{
    size_t const row_bytes = size_t(frame.stride());
    for (RowSpan const s : spans) {
        uint8_t* const to = frame.row(s.y);
        uint8_t const* const from = disc.row(s.y);
        Bytes const b = Widened(s, row_bytes);
        if (b.end - b.begin < kBlock) {
            std::memcpy(to + b.begin, from + b.begin, b.end - b.begin);
            continue;
        }
        size_t at = b.begin;
        for (; at + kBlock <= b.end; at += kBlock)
            std::memcpy(to + at, from + at, kBlock);
        if (at < b.end)   // the row's end: its last block, overlapping the one before
            std::memcpy(to + b.end - kBlock, from + b.end - kBlock, kBlock);
    }
}

bool RestoreUnderPointer(gfx::Bitmap& frame, gfx::Bitmap const& disc, int32_t R, int32_t hue, int32_t saturation,
                         std::vector<RowSpan>& spans)
{
    // Before the spans are worked out, what they cost at most, about, in cache lines: two spans
    // in each row of the ring, one in each row of the line, each on two lines, and a scattered
    // line dearer than one of a pass (by kScattered).
    constexpr size_t kLine = 64, kScattered = 2;
    int32_t const side = frame.height();
    size_t const reach_rows = 2 * size_t(kReach) + 2;
    RingBox const box = SaturationRing(R, saturation);
    size_t const at_most = 2 * (size_t(box.height) + reach_rows) + size_t(R) + reach_rows;
    if (at_most * 2 * kScattered >= size_t(frame.stride()) * size_t(side) / kLine)
        return false;
    spans.clear();
    AddPointerSpans(spans, side, R, hue, saturation);
    CopySpans(frame, disc, spans);
    return true;
}

void KeptPixels::keep(gfx::Bitmap const& frame, std::span<RowSpan const> spans)
{
    m_spans.assign(spans.begin(), spans.end());
    size_t total = 0;
    for (RowSpan const s : m_spans)
        total += size_t(s.right - s.left + 1) * 3;
    m_bytes.resize(total);
    uint8_t* to = m_bytes.data();
    for (RowSpan const s : m_spans) {
        size_t const bytes = size_t(s.right - s.left + 1) * 3;
        std::memcpy(to, frame.row(s.y) + size_t(s.left) * 3, bytes);
        to += bytes;
    }
}

void KeptPixels::put_back(gfx::Bitmap& frame) const
{
    uint8_t const* from = m_bytes.data();
    for (RowSpan const s : m_spans) {
        size_t const bytes = size_t(s.right - s.left + 1) * 3;
        std::memcpy(frame.row(s.y) + size_t(s.left) * 3, from, bytes);
        from += bytes;
    }
}

}
