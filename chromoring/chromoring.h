#pragma once
// TKVChromoring, the colour circle: a square control on which the user picks a colour from a
// hue-saturation disc (Wheel mode) or from a disc of grey sectors (Palette mode).
//
// Three bitmaps of one size: WheelBitmap and PaletteBitmap hold the two discs, FrameBitmap what
// the screen shows, a copy of one disc with the marker over it. The wheel raster runs only in
// SetUp and doBrightness, from the disc's hue and saturation worked out once in SetUp; a pick
// puts the disc back under the old marker, draws the new one and paints. The palette, unseen
// until a right press, is drawn once the first frame is on the screen, before the loop waits
// for the first input, or by the first use that finds it missing, whichever comes first.

#include "chromoring/hue.h"
#include "chromoring/marker.h"
#include "chromoring/marker_spans.h"
#include "chromoring/wheel.h"
#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"
#include "platform/kv/data.h"
#include "platform/kv/runtime.h"
#include "platform/kv/win.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace chromoring {

class TKVChromoring : public kv::TKVWin {
public:
    explicit TKVChromoring(kv::TKVWin* parent);

    // Builds the control (class "STATIC", style 0x5000018C, double-buffered, square), the three
    // bitmaps and the first frame. Called once by the owner in place of the base's Init, which it
    // runs itself. Fires nothing.
    void SetUp();

    // The brightness from any datum (the runtime's to-integer, clamped to 0..255): re-renders the
    // wheel and, in Wheel mode, picks again at the last release point. In Palette mode the
    // palette stays on screen; no pick and no onColor follow. The index is ignored.
    void doBrightness(kv::TData& data, uint16_t index);

    // Data pins: fill the datum with a byte of CurrentColor, or its six-digit text (blue pair
    // first). They change nothing.
    void Red(kv::TData& data, uint16_t index);
    void Green(kv::TData& data, uint16_t index);
    void Blue(kv::TData& data, uint16_t index);
    void HexColor(kv::TData& data, uint16_t index);

    // The control's handlers: they replace the base's press, release and move handlers and
    // the control's own paint; its double-click and wheel handlers stay.
    void MouseDown(ui::Window& sender, ui::MouseEvent const& event);
    void MouseUp(ui::Window& sender, ui::MouseEvent const& event);
    void MouseMove(ui::Window& sender, ui::MouseEvent const& event);
    void PaintFrame(ui::Window& sender, gfx::Dc& dc);

    // Picks at a point in client coordinates and shows the new frame on target at once.
    void PickWheel(int32_t x, int32_t y, ui::Window* target);
    void PickPalette(int32_t x, int32_t y, ui::Window* target);
    // Tells assistive technologies the colour picked, in the control's description.
    void DescribeColour();

    // Fields, in their order. All are zero until SetUp.
    std::unique_ptr<gfx::Bitmap> FrameBitmap;     // the composite painted on screen
    std::unique_ptr<gfx::Bitmap> WheelBitmap;     // the hue-saturation disc at Brightness
    std::unique_ptr<gfx::Bitmap> PaletteBitmap;   // the palette disc, drawn once
    int32_t Diameter = 0;                         // side of the square control and of every bitmap
    int32_t Brightness = 0;                       // HSV value, 0..255
    int32_t Hue = 0;                              // degrees; a pick leaves it in 1..360
    int32_t Saturation = 0;                       // 0..255
    bool Pressed = false;                         // a press over the control not yet followed by a release over it
    bool Redrawing = false;                       // FrameBitmap is being rebuilt: a paint copies nothing
    bool PaletteMode = false;                     // false: Wheel mode
    int32_t LastX = 0;                            // where the last release over the control was
    int32_t LastY = 0;
    COLORREF CurrentColor = 0;                    // the colour of the last pick
    COLORREF RingColor = 0;                       // the disc's outline; a system colour is resolved
    COLORREF MarkerColor = 0;                     // the Wheel mode ring and hue line; a system colour is resolved
    COLORREF PaletteMarkerColor = 0;              // the Palette mode hue line, taken as it stands
    kv::TEventLink onColor;                       // fired with CurrentColor on every pick

    int32_t Radius() const { return (Diameter - 1) / 2; }

protected:
    void mouse_down(ui::Window& sender, ui::MouseEvent const& e) override { MouseDown(sender, e); }
    void mouse_up(ui::Window& sender, ui::MouseEvent const& e) override { MouseUp(sender, e); }
    void mouse_move(ui::Window& sender, ui::MouseEvent const& e) override { MouseMove(sender, e); }
    bool paint(ui::Window& sender, gfx::Dc& dc) override
    {
        PaintFrame(sender, dc);
        return true;
    }

private:
    // What FrameBitmap holds: the disc last copied into it whole, and the marker drawn over it
    // since. Rebuilt over the same disc, the frame takes back only the pixels that marker can
    // have changed instead of the whole disc.
    enum class FrameDisc : uint8_t { Unknown, Wheel, Palette };
    struct FrameContents {
        FrameDisc Disc = FrameDisc::Unknown;
        int32_t R = 0;
        int32_t Hue = 0;
        int32_t Saturation = 0;
        bool PaletteMode = false;       // the marker's colours: the mode's, and the colours resolved
        COLORREF Ring = 0;
        COLORREF Marker = 0;
        COLORREF PaletteMarker = 0;
        friend bool operator==(FrameContents const&, FrameContents const&) = default;
    };

    void Pick(int32_t x, int32_t y, ui::Window& sender);
    // PaletteBitmap drawn as SetUp found the parent and the ring colour, if it is not yet.
    void EnsurePalette();
    // FrameBitmap := the disc with the marker over it; nothing to do when it holds that already.
    void RebuildFrame(FrameDisc disc, int32_t R, int32_t hue, int32_t saturation);
    void ShowFrame(ui::Window* target);

    WheelTable WheelPixels;            // the hue and saturation of every disc pixel at Diameter
    // The disc's outline as drawn over a disc in the ring colour: the same at every pick until
    // the disc or the colour changes.
    struct KeptOutline {
        FrameDisc Disc = FrameDisc::Unknown;
        COLORREF Ring = 0;
        int32_t Side = -1;
        std::vector<RowSpan> Spans;   // the same for every disc of the side
        KeptPixels Pixels;
    };

    // A saturation ring as drawn over a disc and its outline: a ring of one size and colour
    // always lands on the same pixels of them.
    struct KeptRing {
        FrameDisc Disc = FrameDisc::Unknown;
        COLORREF Outline = 0;
        COLORREF Colour = 0;
        RingBox Box{};
        KeptPixels Pixels;
    };
    // The rings of the sizes picked lately, oldest first, within a bound on their bytes.
    class KeptRings {
    public:
        KeptPixels const* Find(FrameDisc disc, COLORREF outline, COLORREF colour, RingBox box) const;
        void Add(KeptRing ring);
        void Forget(FrameDisc disc);

    private:
        std::vector<KeptRing> Entries;
        size_t Bytes = 0;
    };

    bool PaletteDrawn = false;
    COLORREF PaletteRing = 0;          // RingColor as SetUp found it, resolved: the palette keeps it
    FrameContents Frame;               // kept by RebuildFrame; a new WheelBitmap makes a Wheel frame Unknown
    KeptOutline Outline;               // likewise
    KeptRings Rings;                   // likewise: a new wheel's rings are drawn anew
    std::vector<RowSpan> MarkerSpans;  // RebuildFrame's room for its work
};

}
