#pragma once
// The pixels of a frame that the selection marker can have changed, as spans of rows: a frame
// rebuilt over the disc it already holds takes back only those from the disc, instead of the
// whole disc, before the new marker is drawn.

#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace chromoring {

// The pixels left..right (both included) of row y.
struct RowSpan {
    int32_t y = 0;
    int32_t left = 0;
    int32_t right = 0;
};

// Appends the spans, inside a square frame of the side, of every pixel that a part of the
// marker can change, with a margin, row by row: DrawOutline's disc outline, DrawSaturationRing's
// ring and DrawHueLine's line with R, hue and saturation, the pointer (the ring and the line),
// and all of them, DrawMarker's.
void AddOutlineSpans(std::vector<RowSpan>& spans, int32_t side);
void AddRingSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t saturation);
void AddLineSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation);
void AddPointerSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation);
void AddMarkerSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation);

// Copies the spans from disc into frame, both of one size, widened to whole blocks of their rows.
void CopySpans(gfx::Bitmap& frame, gfx::Bitmap const& disc, std::span<RowSpan const> spans);

// Puts back from disc the pixels of frame that the pointer with R, hue and saturation can have
// changed, when that costs less than copying the whole disc, and answers whether it did. On a
// small frame the pointer reaches nearly every row, and many short copies scattered in memory
// cost more than one pass over the frame. spans is room for the work, kept by the caller.
bool RestoreUnderPointer(gfx::Bitmap& frame, gfx::Bitmap const& disc, int32_t R, int32_t hue, int32_t saturation,
                         std::vector<RowSpan>& spans);

// The pixels of some spans of a frame, kept to be put back into it later: the disc with its
// outline drawn over it costs a copy of a few thousand pixels to restore, where drawing the
// outline again blends each of them.
class KeptPixels {
public:
    void keep(gfx::Bitmap const& frame, std::span<RowSpan const> spans);
    void put_back(gfx::Bitmap& frame) const;
    size_t bytes() const { return m_bytes.size() + m_spans.size() * sizeof(RowSpan); }

private:
    std::vector<RowSpan> m_spans;
    std::vector<uint8_t> m_bytes;
};

}
