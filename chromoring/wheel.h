#pragma once
// The hue-saturation disc: every hue by its angle around the centre, every saturation by its
// distance from it, at one brightness, laid over the parent window's background. Its geometry
// for one diameter is kept, so that a new brightness costs a few table look-ups per disc pixel:
// the hue and saturation of a pixel depend only on where it lies, and working out its angle and
// distance costs many times more than the colour they give.

#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Window;
}

namespace chromoring {

// The disc of one diameter: which pixels it covers, and the saturation and hue of each.
class WheelTable {
public:
    WheelTable() = default;

    // Fits the table to a square of the side, worked out again only when the side differs from
    // the last one. The radius is (side - 1) div 2 and the rim belongs to the disc; a radius of 0
    // (side 1 or 2) has only its centre pixel, with saturation 0. A side of 0 or less has none.
    void fit(int32_t side);
    int32_t side() const { return m_side; }

    // Writes the disc at the brightness (0..255) into the rows of a bitmap of the table's side;
    // the pixels outside it are left as they are.
    void raster(gfx::Bitmap& bitmap, int32_t brightness) const;

    // What the table holds on the heap, in bytes.
    size_t memory() const;

private:
    // Along a row the hue turns one way, so its pixels fall in a few runs of one sextant each.
    struct Run {
        uint32_t length = 0;
        uint32_t sextant = 0;   // 0..5
    };
    struct Row {
        int32_t left = 0;         // the row's first disc pixel
        uint32_t first = 0;       // its index in m_saturation and m_fraction
        uint32_t first_run = 0;   // its first run in m_runs
        uint32_t runs = 0;
    };

    int32_t m_side = 0;
    std::vector<Row> m_rows;
    std::vector<Run> m_runs;
    std::vector<uint8_t> m_saturation;   // 0..255, one for each disc pixel, row by row
    std::vector<uint8_t> m_fraction;     // the hue's degrees past the start of its sextant, 0..59
};

// A new side-by-side bitmap: the parent's background under the control, then the disc over it,
// the table first fitted to the side. A side of 0 or less gives an empty bitmap.
std::unique_ptr<gfx::Bitmap> RenderWheel(ui::Window* control, WheelTable& table, int32_t side, int32_t brightness);

}
