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

// Appends the spans, inside a square frame of the side, of every pixel that DrawMarker with
// R, hue and saturation can change, with a margin: the disc's outline, the saturation ring
// and the hue line, each row by row.
void AddMarkerSpans(std::vector<RowSpan>& spans, int32_t side, int32_t R, int32_t hue, int32_t saturation);

// Copies the spans from disc into frame, both of one size, widened to whole blocks of their rows.
void CopySpans(gfx::Bitmap& frame, gfx::Bitmap const& disc, std::span<RowSpan const> spans);

// Puts back from disc the pixels of frame that DrawMarker with R, hue and saturation can have
// changed, when that costs less than copying the whole disc, and answers whether it did. On a
// small frame the marker reaches nearly every row, and many short copies scattered in memory
// cost more than one pass over the frame. spans is room for the work, kept by the caller.
bool RestoreUnderMarker(gfx::Bitmap& frame, gfx::Bitmap const& disc, int32_t R, int32_t hue, int32_t saturation,
                        std::vector<RowSpan>& spans);

}
