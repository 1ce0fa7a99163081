/*
 * Runs the whole program on an in-memory display and turns raw bytes into input for it. The
 * constructor starts the application and the form and lets them settle; handle() then pushes one
 * event and runs the loop until idle, so check() and frame_checksum() see a finished state.
 * DecodeInput() only reads the program, to aim at its controls, and leaves it to the caller to
 * apply each step's pause and then its events.
 */
#include "tools/headless_program.h"

#include "chromoring/colour.h"
#include "platform/ui/messages.h"

#include <array>
#include <string>

namespace tools {

namespace {

// Holds the clipboard as a real screen does, the last text only: the headless display's record
// of every write would grow with a long run and blur what the program itself keeps.
class LongRunDisplay : public display::HeadlessDisplay {
public:
    // Each write replaces the last, so memory stays bounded by one text however many copies a run
    // makes.
    void set_clipboard_text(std::string const& utf8) override { m_clipboard = utf8; }
    std::string clipboard_text() override { return m_clipboard; }

private:
    std::string m_clipboard;
};

}

HeadlessProgram::HeadlessProgram()
{
    auto screen = std::make_unique<LongRunDisplay>();
    // Taken before the move, which leaves the local pointer null. The application owns the display
    // from then on, so this pointer is good only as long as the application.
    m_screen = screen.get();
    m_application = chromoring::StartApplication(std::move(screen));
    m_form = chromoring::StartMainForm();
    // Handles what start-up queued, so that callers begin from a settled program.
    m_application->run_until_idle();
}

HeadlessProgram::~HeadlessProgram()
{
    // The form goes first, while the application and the windows its controls refer to still
    // exist.
    m_form.reset();
    m_application.reset();
}

bool HeadlessProgram::running() const
{
    return !m_application->terminated();
}

bool HeadlessProgram::handle(display::Event const& event)
{
    // An event after the end never reaches the display. The event that ends the program is handled
    // in full and itself answers false.
    if (!running())
        return false;
    m_screen->push(event);
    m_application->run_until_idle();
    return running();
}

// Rules are tried in order and the first broken one is reported: ranges, then read-outs, then the
// Swatch.
std::string HeadlessProgram::check() const
{
    auto const& circle = *m_form->Circle;
    if (circle.Hue < 1 || circle.Hue > 360)
        return "Hue " + std::to_string(circle.Hue) + " outside 1..360";
    if (circle.Saturation < 0 || circle.Saturation > 255)
        return "Saturation " + std::to_string(circle.Saturation) + " outside 0..255";
    if (circle.Brightness < 0 || circle.Brightness > 255)
        return "Brightness " + std::to_string(circle.Brightness) + " outside 0..255";

    COLORREF const colour = circle.CurrentColor;
    std::array<std::string, 4> const shown = {
        m_form->RedEdit->Control->text(), m_form->GreenEdit->Control->text(),
        m_form->BlueEdit->Control->text(), m_form->HexEdit->Control->text(),
    };
    // All four must be empty to count as nothing picked. If only some are, the comparison below
    // reports the first empty one as a mismatch.
    if (shown[0].empty() && shown[1].empty() && shown[2].empty() && shown[3].empty()) {
        // Nothing picked yet: only a pick changes the colour, and every pick fills the read-outs.
        if (colour != 0)
            return "CurrentColor " + chromoring::ColorToHex(colour) + " with empty read-outs";
        return {};
    }
    std::array<std::string, 4> const want = {
        std::to_string(GetRValue(colour)), std::to_string(GetGValue(colour)),
        std::to_string(GetBValue(colour)), chromoring::ColorToHex(colour),
    };
    // Runs parallel to shown and want; the three must keep the same order or a message names the
    // wrong control.
    char const* const names[] = {"RedEdit", "GreenEdit", "BlueEdit", "HexEdit"};
    for (size_t i = 0; i < want.size(); ++i)
        if (shown[i] != want[i])
            return std::string(names[i]) + " shows \"" + shown[i] + "\" for CurrentColor " +
                   chromoring::ColorToHex(colour) + " (want \"" + want[i] + "\")";
    if (m_form->Swatch->BackColor != colour)
        return "the Swatch shows " + chromoring::ColorToHex(m_form->Swatch->BackColor) +
               " for CurrentColor " + chromoring::ColorToHex(colour);
    return {};
}

uint64_t HeadlessProgram::frame_checksum() const
{
    gfx::Bitmap const& pixels = m_screen->pixels();
    uint64_t hash = 0xcbf29ce484222325ull;
    // Three bytes a pixel, so any bytes beyond the pixels in a row stay out of the sum. The
    // frame's size is not hashed either: 2 by 3 and 3 by 2 pixels with the same bytes give the
    // same sum.
    size_t const row_bytes = size_t(pixels.width()) * 3;
    for (int y = 0; y < pixels.height(); ++y) {
        uint8_t const* row = pixels.row(y);
        for (size_t i = 0; i < row_bytes; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3ull;
    }
    return hash;
}

base::Rect PlaceOf(kv::TKVWin const& component)
{
    ui::Window const* control = component.Control;
    base::Rect const r = control->window_rect();
    // The control's rectangle is in its parent's client coordinates, so the parent does the
    // conversion. The component must therefore have a control with a parent, which rules out a
    // top-level window.
    base::Point const origin = control->parent()->client_to_top_level({r.left, r.top});
    return base::Rect::from_size(origin.x, origin.y, r.width(), r.height());
}

display::Event Mouse(display::Event::Kind kind, base::Point at, display::Button button)
{
    display::Event e;
    e.kind = kind;
    e.pos = at;
    // A move drops whatever button was passed, including the default Left.
    e.button = kind == display::Event::Kind::MouseMove ? display::Button::None : button;
    return e;
}

display::Event Key(display::Event::Kind kind, uint32_t vk)
{
    display::Event e;
    e.kind = kind;
    e.key = vk;
    return e;
}

namespace {

// Where a step aims: mostly at the two controls that do the work, sometimes anywhere in the
// client area or beyond its edges.
base::Point Aim(HeadlessProgram const& program, uint8_t region, uint8_t a, uint8_t b)
{
    // Scales a byte over the rectangle widened by margin on each side. For a width of 100 and no
    // margin, 255 gives 255 * 100 / 256 = 99, still inside; with margin 20 the offsets run from
    // -20 to 119.
    auto within = [&](base::Rect r, int margin) {
        int const w = r.width() + 2 * margin, h = r.height() + 2 * margin;
        return base::Point{r.left - margin + a * w / 256, r.top - margin + b * h / 256};
    };
    auto const& form = program.form();
    switch (region % 8) {
    case 0: case 1: case 2: return within(PlaceOf(*form.Circle), 0);
    case 3: return within(PlaceOf(*form.Circle), 20);       // across its edges
    case 4: case 5: return within(PlaceOf(*form.BrightnessBar), 2);
    case 6: return within(form.Main->Control->client_rect(), 0);
    // Covers -512 to 508 on each axis; bytes near 128 land close to the client origin.
    default: return {(a - 128) * 4, (b - 128) * 4};        // far outside, either side
    }
}

// Picked by a byte modulo the table's size, so adding or moving an entry changes what the same
// bytes replay.
constexpr uint32_t kKeys[] = {
    ui::VK_TAB, ui::VK_LEFT, ui::VK_RIGHT, ui::VK_UP, ui::VK_DOWN, ui::VK_PRIOR, ui::VK_NEXT,
    ui::VK_HOME, ui::VK_END, ui::VK_SPACE, ui::VK_RETURN, ui::VK_ESCAPE, ui::VK_BACK,
    ui::VK_DELETE, 'A', 'C', 'V', 'X', 'Z', '5', ui::VK_SHIFT, ui::VK_CONTROL, ui::VK_F1,
};

}

std::vector<InputStep> DecodeInput(HeadlessProgram const& program, uint8_t const* data, size_t size)
{
    std::vector<InputStep> steps;
    steps.reserve(size / 4);
    // Takes whole groups of four only: 10 bytes make 2 steps.
    for (size_t i = 0; i + 4 <= size; i += 4) {
        // The bytes do double duty. The low three bits of region choose the target and the next
        // bit the pause: a % 8 gives 0 to 7 ms, otherwise b gives 20 to 650 ms.
        uint8_t const op = data[i], region = data[i + 1], a = data[i + 2], b = data[i + 3];
        InputStep step;
        display::Event e;
        e.pos = Aim(program, region, a, b);
        constexpr display::Button kButtons[] = {display::Button::Left, display::Button::Right, display::Button::Middle};
        // The high half of op picks the button, the low half the kind of event: 0x15 is 1 % 3, the
        // right button, and 5, a press.
        e.button = kButtons[(op >> 4) % 3];
        // Shift and Ctrl held in a quarter of the steps each.
        e.modifiers = ((op >> 6) & 1 ? uint32_t(display::ModShift) : 0u) | ((op >> 7) & 1 ? uint32_t(display::ModCtrl) : 0u);
        // A quick second press at the same place is a double-click; most steps are slower.
        step.pause_ms = (region >> 3) & 1 ? a % 8 : 20 + b % 64 * 10;
        // The number of cases sets the weights: 5 in 16 steps are moves. Presses and releases are
        // drawn separately, so either may come without the other.
        switch (op % 16) {
        case 0: case 1: case 2: case 3: case 4:
            e.kind = display::Event::Kind::MouseMove;
            e.button = display::Button::None;
            break;
        case 5: case 6:
            e.kind = display::Event::Kind::MouseDown;
            break;
        case 7: case 8:
            e.kind = display::Event::Kind::MouseUp;
            break;
        case 9:
            e.kind = display::Event::Kind::MouseWheel;
            // Odd b is positive, even b negative, and the size is 1 to 3, so never 0: b = 5 gives
            // 3, b = 4 gives -2.
            e.wheel = (b & 1 ? 1 : -1) * (1 + b % 3);
            break;
        case 10: case 11: {
            e.kind = display::Event::Kind::KeyDown;
            e.key = kKeys[a % std::size(kKeys)];
            // The press is stored here and the same event, turned into the release, by the shared
            // push below, so both carry the same key and modifiers.
            step.events.push_back(e);
            e.kind = display::Event::Kind::KeyUp;
            break;
        }
        case 12:
            e.kind = display::Event::Kind::Text;
            // Stays within printable ASCII, from the blank to '~': a = 33 gives 'A'.
            e.text = std::string(1, char(' ' + a % 95));
            break;
        case 13:
            e.kind = display::Event::Kind::MouseLeave;
            break;
        case 14:
            e.kind = a & 1 ? display::Event::Kind::FocusOut : display::Event::Kind::FocusIn;
            break;
        default:
            e.kind = display::Event::Kind::Expose;
            break;
        }
        step.events.push_back(e);
        steps.push_back(std::move(step));
    }
    return steps;
}

}
