#include "app/mainform.h"

#include "platform/ui/accessible.h"
#include "resources/resources.h"

namespace chromoring {

TClassMainForm_1E22760* ClassMainForm_1E22760 = nullptr;

namespace {

using Form = TClassMainForm_1E22760;

// Colours of the window, as COLORREF (red in the low byte).
constexpr COLORREF White = 0xFFFFFF;
constexpr COLORREF Black = 0x000000;
constexpr COLORREF Silver = 0xC0C0C0;
constexpr COLORREF Grey = 0x808080;
constexpr COLORREF Red = 0x0000FF;
constexpr COLORREF DarkGreen = 0x008000;
constexpr COLORREF Blue = 0xFF0000;

kv::TFontRec const DialogFont{"MS Sans Serif", 8, 0, Black, gfx::DEFAULT_CHARSET};

void CreateMainWindow(Form& f)
{
    f.Main = std::make_unique<kv::TKVMainForm>();
    kv::TKVMainForm& m = *f.Main;
    m.SetBounds(0, 0, 360, 215);               // centred on the screen at the end of Init
    m.Color = White;
    m.Font = DialogFont;
    m.BorderMode = kv::BorderModeFlat;         // its children start without a three-dimensional edge
    m.FrameStyle = kv::FrameStyleKeep;
    m.Title = "Chromoring v1.0 test";
    m.FrameKind = kv::FrameKindFixed;
    m.Icon = LoadIconGroup("KAVL");
    m.CenterOnScreen = true;
    m.KeyboardNavigation = false;              // turned on last, once every control exists
    m.Init();
}

void CreateCircle(Form& f)
{
    f.Circle = std::make_unique<TKVChromoring>(f.Main.get());
    TKVChromoring& c = *f.Circle;
    c.SetBounds(15, 15, 150, 150);
    c.Visible = true;
    c.Enabled = true;
    c.Font = DialogFont;                       // no text is drawn with it
    c.RingColor = Silver;
    c.MarkerColor = Grey;
    c.PaletteMarkerColor = Red;
    c.SetUp();
}

void CreateSwatch(Form& f)
{
    f.Swatch = std::make_unique<kv::TKVImage>(f.Main.get());
    kv::TKVImage& s = *f.Swatch;
    s.SetBounds(270, 140, 70, 24);
    s.BackColor = kv::clBtnFace;               // read once, here: a later change of the system colours stays unseen
    s.BorderMode = kv::BorderMode3D;
    s.FrameStyle = kv::FrameStyleSunkenDialog;
    s.Font = DialogFont;
    s.Init();
}

std::unique_ptr<kv::TKVEdit> CreateReadout(Form& f, int left, int top, int width, kv::TFontRec const& font,
                                           int value_type)
{
    auto edit = std::make_unique<kv::TKVEdit>(f.Main.get());
    kv::TKVEdit& e = *edit;
    e.SetBounds(left, top, width, 24);
    e.ReadOnly = true;
    e.AutoHScroll = true;
    e.Alignment = kv::AlignCenter;
    e.PasswordChar = 0;
    e.MaxLength = 0;                           // the most the system allows
    e.InitialText = "";
    e.Color = kv::clWindow;
    e.Font = font;
    e.BorderMode = kv::BorderMode3D;
    e.FrameStyle = kv::FrameStyleSunkenDialog;
    e.ValueType = value_type;                  // only for its change and Enter events, which nobody hears
    e.Init();
    return edit;
}

void CreateReadouts(Form& f)
{
    f.RedEdit = CreateReadout(f, 200, 15, 40, DialogFont, kv::ValueTypeText);
    f.GreenEdit = CreateReadout(f, 200, 50, 40, DialogFont, kv::ValueTypeText);
    f.BlueEdit = CreateReadout(f, 200, 90, 40, DialogFont, kv::ValueTypeText);
    kv::TFontRec const mono{"Courier New", 8, gfx::FontBold, Black, gfx::RUSSIAN_CHARSET};
    f.HexEdit = CreateReadout(f, 195, 140, 70, mono, kv::ValueTypeHex);
}

// The designed width is replaced at Init: the label takes the size of its caption.
std::unique_ptr<kv::TKVLabel> CreateLabel(Form& f, int top, int width, char const* caption, COLORREF colour)
{
    auto label = std::make_unique<kv::TKVLabel>(f.Main.get());
    kv::TKVLabel& l = *label;
    l.SetBounds(180, top, width, 24);
    l.Caption = caption;
    l.Color = White;
    l.Font = kv::TFontRec{"MS Sans Serif", 12, gfx::FontBold, colour, gfx::DEFAULT_CHARSET};
    l.BorderMode = kv::BorderModeFlat;
    l.FrameStyle = kv::FrameStyleKeep;
    l.Alignment = kv::AlignLeft;
    l.WordWrap = true;                         // SS_LEFT: the no-word-wrap bit cleared
    l.AutoSize = true;
    l.Init();
    return label;
}

void CreateLabels(Form& f)
{
    f.RedLabel = CreateLabel(f, 15, 23, "R-", Red);
    f.GreenLabel = CreateLabel(f, 50, 24, "G-", DarkGreen);
    f.BlueLabel = CreateLabel(f, 90, 22, "B-", Blue);
}

void CreateBrightnessBar(Form& f)
{
    f.BrightnessBar = std::make_unique<kv::TKVTrackBar>(f.Main.get());
    kv::TKVTrackBar& b = *f.BrightnessBar;
    b.SetBounds(285, 15, 35, 100);
    b.Color = White;
    b.Font = DialogFont;
    b.BorderMode = kv::BorderModeFlat;
    b.FrameStyle = kv::FrameStyleKeep;
    b.Vertical = true;                         // the value grows upward: 255 at the top
    b.NoTicks = true;
    b.AutoTicks = true;
    b.BothSides = true;                        // a rectangular thumb
    b.FixedLength = true;
    b.ThumbLength = 16;
    b.Transparent = true;
    b.ToolTips = false;
    b.Max = 255;
    b.Min = 75;
    b.Position = 255;
    b.Frequency = 1;
    b.Init();
    // The bar shows no text and no label names it: a screen reader says what it changes.
    ui::SetAccessibleName(*b.Control, "Brightness");
}

// A pick reaches the read-outs and the Swatch through the hubs; the bar reaches the Circle.
void LinkComponents(Form& f)
{
    using kv::Link;
    f.Circle->onColor = Link(f.ColorHub.get(), &kv::TKVHub::doEvent, 0);
    f.RedEdit->Text = Link(f.Circle.get(), &TKVChromoring::Red, 1);
    f.GreenEdit->Text = Link(f.Circle.get(), &TKVChromoring::Green, 2);
    f.BlueEdit->Text = Link(f.Circle.get(), &TKVChromoring::Blue, 3);
    f.HexEdit->Text = Link(f.Circle.get(), &TKVChromoring::HexColor, 4);
    f.ReadoutHub->Output(1) = Link(f.RedEdit.get(), &kv::TKVEdit::doText, 1);
    f.ReadoutHub->Output(2) = Link(f.GreenEdit.get(), &kv::TKVEdit::doText, 1);
    f.ReadoutHub->Output(3) = Link(f.BlueEdit.get(), &kv::TKVEdit::doText, 1);
    f.ReadoutHub->Output(4) = Link(f.HexEdit.get(), &kv::TKVEdit::doText, 1);
    f.ColorHub->Output(1) = Link(f.ReadoutHub.get(), &kv::TKVHub::doEvent, 0);
    f.ColorHub->Output(2) = Link(f.Swatch.get(), &kv::TKVImage::doColor, 2);
    f.BrightnessBar->onPosition = Link(f.Circle.get(), &TKVChromoring::doBrightness, 0);
}

}

TClassMainForm_1E22760::TClassMainForm_1E22760()
{
    ClassMainForm_1E22760 = this;
    CreateMainWindow(*this);
    CreateCircle(*this);
    CreateSwatch(*this);
    CreateReadouts(*this);
    ReadoutHub = std::make_unique<kv::TKVHub>(4);
    ColorHub = std::make_unique<kv::TKVHub>(2);
    CreateLabels(*this);
    CreateBrightnessBar(*this);
    LinkComponents(*this);
    // Tab and Shift+Tab move the focus among the controls.
    Main->KeyboardNavigation = true;
    Main->Control->set_keyboard_navigation(true);
}

// The members go in the reverse order of their declaration, which is the order of creation:
// BrightnessBar first, the Main window last.
TClassMainForm_1E22760::~TClassMainForm_1E22760() = default;

}
