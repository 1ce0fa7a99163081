// The colour circle's set-up, painting, brightness input and data pins.

#include "chromoring/chromoring.h"

#include "chromoring/colour.h"
#include "chromoring/marker.h"
#include "chromoring/marker_spans.h"
#include "chromoring/palette.h"
#include "chromoring/wheel.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/accessible.h"
#include "platform/ui/application.h"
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
    // Picked by the pointer alone: an assistive technology reads the colour in its description.
    ui::SetAccessibleRole(*Control, ui::AccessibleRole::Image);
    ui::SetAccessibleName(*Control, "Colour disc");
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
    PaletteRing = gfx::ResolveColor(RingColor);
    // The first frame shows the wheel: the palette waits until that frame is presented.
    if (ui::Application* application = ui::Application::current())
        application->after_present([this, control = Control] {
            if (control)   // the component, which destroys its control, is still there
                EnsurePalette();
        });
    RebuildFrame(FrameDisc::Wheel, Radius(), Hue, Saturation);
}

void TKVChromoring::EnsurePalette()
{
    if (PaletteDrawn)
        return;
    RenderPalette(Control, *PaletteBitmap, Diameter, PaletteRing);
    PaletteDrawn = true;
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
    if (Frame.Disc == FrameDisc::Wheel)
        Frame.Disc = FrameDisc::Unknown;   // the frame holds the old wheel
    if (Outline.Disc == FrameDisc::Wheel)
        Outline.Disc = FrameDisc::Unknown;
    Rings.Forget(FrameDisc::Wheel);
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
    FrameContents const wanted{.Disc = disc,
                               .R = R,
                               .Hue = hue,
                               .Saturation = saturation,
                               .PaletteMode = PaletteMode,
                               .Ring = gfx::ResolveColor(RingColor),
                               .Marker = gfx::ResolveColor(MarkerColor),
                               .PaletteMarker = PaletteMarkerColor};
    if (Frame == wanted)
        return;   // a re-pick where the last pick was, as after a new brightness: nothing changes
    if (disc == FrameDisc::Palette)
        EnsurePalette();
    gfx::Bitmap const& source = disc == FrameDisc::Wheel ? *WheelBitmap : *PaletteBitmap;
    MarkerColours const colours{wanted.Ring, wanted.Marker, wanted.PaletteMarker};
    // The outline over this disc, kept when it was last drawn, is put back whole after the
    // pointer's pixels: where the old ring or line crossed it, it comes back too.
    bool const outline_kept = Outline.Disc == disc && Outline.Ring == wanted.Ring;
    if (!outline_kept || Frame.Disc != disc ||
        !RestoreUnderPointer(*FrameBitmap, source, Frame.R, Frame.Hue, Frame.Saturation, MarkerSpans))
        FrameBitmap->copy_from(source, 0, 0);
    bool const same_disc = Frame.Disc == disc;   // a pick over the disc the frame held
    if (outline_kept) {
        Outline.Pixels.put_back(*FrameBitmap);
    } else {
        DrawOutline(*FrameBitmap, colours);
        // The outline's spans depend on the side alone: only their pixels are taken anew.
        if (Outline.Side != FrameBitmap->height()) {
            Outline.Spans.clear();
            AddOutlineSpans(Outline.Spans, FrameBitmap->height());
            Outline.Side = FrameBitmap->height();
        }
        Outline.Pixels.keep(*FrameBitmap, Outline.Spans);
        Outline.Disc = disc;
        Outline.Ring = wanted.Ring;
    }
    // The frame is now the disc and its outline alone, as a kept ring was kept over.
    COLORREF const ring_colour = PaletteMode ? wanted.Ring : wanted.Marker;
    RingBox const box = SaturationRing(R, saturation);
    if (KeptPixels const* ring = Rings.Find(disc, wanted.Ring, ring_colour, box)) {
        ring->put_back(*FrameBitmap);
    } else {
        DrawSaturationRing(*FrameBitmap, colours, PaletteMode, R, saturation);
        // The first frame over a new disc (the brightness changed) seldom has its ring come
        // back before the next new disc; the rings of picks over it do.
        if (same_disc) {
            MarkerSpans.clear();
            AddRingSpans(MarkerSpans, FrameBitmap->height(), R, saturation);
            KeptRing kept{disc, wanted.Ring, ring_colour, box, {}};
            kept.Pixels.keep(*FrameBitmap, MarkerSpans);
            Rings.Add(std::move(kept));
        }
    }
    DrawHueLine(*FrameBitmap, colours, PaletteMode, R, hue, saturation);
    Frame = wanted;
}

KeptPixels const* TKVChromoring::KeptRings::Find(FrameDisc disc, COLORREF outline, COLORREF colour, RingBox box) const
{
    for (KeptRing const& r : Entries)
        if (r.Disc == disc && r.Outline == outline && r.Colour == colour && r.Box == box)
            return &r.Pixels;
    return nullptr;
}

void TKVChromoring::KeptRings::Add(KeptRing ring)
{
    // Enough for every ring of a disc of 150 pixels, and for the rings a drag passes through
    // on a larger one.
    constexpr size_t kMostRings = 96, kMostBytes = 2 << 20;
    Bytes += ring.Pixels.bytes();
    Entries.push_back(std::move(ring));
    size_t drop = 0;
    while (Entries.size() - drop > kMostRings || (Bytes > kMostBytes && Entries.size() - drop > 1))
        Bytes -= Entries[drop++].Pixels.bytes();
    Entries.erase(Entries.begin(), Entries.begin() + std::ptrdiff_t(drop));
}

void TKVChromoring::KeptRings::Forget(FrameDisc disc)
{
    std::erase_if(Entries, [&](KeptRing const& r) {
        if (r.Disc != disc)
            return false;
        Bytes -= r.Pixels.bytes();
        return true;
    });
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
