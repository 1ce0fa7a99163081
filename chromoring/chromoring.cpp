// The colour circle's set-up, painting, brightness input and data pins.

#include "chromoring/chromoring.h"

#include "chromoring/colour.h"
#include "chromoring/marker.h"
#include "chromoring/marker_spans.h"
#include "chromoring/palette.h"
#include "chromoring/wheel.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/styles.h"

#include <string>

namespace chromoring {

namespace {

// WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP: SS_NOTIFY lets the mouse
// in and makes a quick second click a double-click.
constexpr uint32_t kControlStyle = 0x5000018C;
static_assert(kControlStyle == (ui::WS_CHILD | ui::WS_VISIBLE | ui::SS_NOTIFY | ui::SS_NOPREFIX | ui::SS_LEFTNOWORDWRAP));

}

TKVChromoring::TKVChromoring(kv::TKVWin* parent)
    : kv::TKVWin(parent)
{
}

void TKVChromoring::SetUp()
{
    // Made visible with its window, by WS_VISIBLE in the style.
    Control = ui::CreateWindowEx(0, "STATIC", "", kControlStyle, base::Rect::from_size(Left, Top, Width, Height),
                                 ParentWindow());
    Control->set_double_buffered(true);
    Init();   // the base's set-up: position, size, colour, font, visibility, default handlers
    // The frame covers every pixel of the control, so the control erases nothing: erasing would
    // flash the background before each frame, and show it during a paint while Redrawing.
    Control->set_background(CLR_INVALID);

    base::Rect const place = Control->window_rect();
    Control->move(place.left, place.top, place.width(), place.width());   // square
    Diameter = Control->window_rect().height();

    FrameBitmap = std::make_unique<gfx::Bitmap>(Diameter, Diameter);
    PaletteBitmap = std::make_unique<gfx::Bitmap>(Diameter, Diameter);
    Hue = 180;
    Brightness = 255;
    Saturation = 128;
    WheelBitmap = RenderWheel(Control, WheelPixels, Diameter, Brightness);
    RenderPalette(Control, *PaletteBitmap, Diameter, RingColor);
    RebuildFrame(FrameDisc::Wheel, Radius(), Hue, Saturation);
}

void TKVChromoring::PaintFrame(ui::Window&, gfx::Dc& dc)
{
    if (Redrawing)
        return;   // a half-built frame is never shown
    dc.draw_bitmap(*FrameBitmap, 0, 0);
}

void TKVChromoring::doBrightness(kv::TData& data, uint16_t)
{
    int32_t const value = kv::ToInteger(data);
    Brightness = value > 255 ? 255 : value < 0 ? 0 : value;

    Redrawing = true;
    WheelBitmap.reset();   // the old disc goes before the new one is made: never two at once
    if (Frame.disc == FrameDisc::Wheel)
        Frame.disc = FrameDisc::Unknown;   // the frame holds the old wheel
    if (Outline.disc == FrameDisc::Wheel)
        Outline.disc = FrameDisc::Unknown;
    WheelBitmap = RenderWheel(Control, WheelPixels, Diameter, Brightness);
    if (PaletteMode) {
        Redrawing = false;   // the palette stays on screen until the next palette pick
        return;
    }
    RebuildFrame(FrameDisc::Wheel, Radius(), Hue, Saturation);
    Redrawing = false;
    ShowFrame(Control);
    PickWheel(LastX, LastY, Control);
}

void TKVChromoring::Red(kv::TData& data, uint16_t) { data = kv::IntegerData(GetRValue(CurrentColor)); }
void TKVChromoring::Green(kv::TData& data, uint16_t) { data = kv::IntegerData(GetGValue(CurrentColor)); }
void TKVChromoring::Blue(kv::TData& data, uint16_t) { data = kv::IntegerData(GetBValue(CurrentColor)); }
void TKVChromoring::HexColor(kv::TData& data, uint16_t) { data = kv::StringData(ColorToHex(CurrentColor)); }

void TKVChromoring::RebuildFrame(FrameDisc disc, int32_t R, int32_t hue, int32_t saturation)
{
    FrameContents const wanted{.disc = disc,
                               .R = R,
                               .hue = hue,
                               .saturation = saturation,
                               .palette_mode = PaletteMode,
                               .ring = gfx::ResolveColor(RingColor),
                               .marker = gfx::ResolveColor(MarkerColor),
                               .palette_marker = PaletteMarkerColor};
    if (Frame == wanted)
        return;   // a re-pick where the last pick was, as after a new brightness: nothing changes
    gfx::Bitmap const& source = disc == FrameDisc::Wheel ? *WheelBitmap : *PaletteBitmap;
    MarkerColours const colours{wanted.ring, wanted.marker, wanted.palette_marker};
    // The outline over this disc, kept when it was last drawn, is put back whole after the
    // pointer's pixels: where the old ring or line crossed it, it comes back too.
    bool const outline_kept = Outline.disc == disc && Outline.ring == wanted.ring;
    if (!outline_kept || Frame.disc != disc ||
        !RestoreUnderPointer(*FrameBitmap, source, Frame.R, Frame.hue, Frame.saturation, MarkerSpans))
        FrameBitmap->copy_from(source, 0, 0);
    if (outline_kept) {
        Outline.pixels.put_back(*FrameBitmap);
    } else {
        DrawOutline(*FrameBitmap, colours);
        MarkerSpans.clear();
        AddOutlineSpans(MarkerSpans, FrameBitmap->height());
        Outline.pixels.keep(*FrameBitmap, MarkerSpans);
        Outline.disc = disc;
        Outline.ring = wanted.ring;
    }
    DrawPointer(*FrameBitmap, colours, PaletteMode, R, hue, saturation);
    Frame = wanted;
}

void TKVChromoring::ShowFrame(ui::Window* target)
{
    // At once, without waiting for a paint; it reaches the screen at the next presentation.
    if (!target)
        return;
    gfx::Dc dc = target->dc();
    dc.draw_bitmap(*FrameBitmap, 0, 0);
}

}
