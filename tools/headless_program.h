#pragma once
// The whole program on the headless display, for the tools that drive it with many events: the
// fuzz target, the soak run, the frame checksums and the end-to-end benchmarks. It starts as the
// entry point starts it, through the same calls (the platform's start-up, StartApplication,
// StartMainForm) on another display, then takes input one display event at a time and handles
// each as the loop does.

#include "app/mainform.h"
#include "app/program.h"
#include "platform/display/headless.h"
#include "platform/ui/application.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tools {

class HeadlessProgram {
public:
    HeadlessProgram();
    ~HeadlessProgram();
    HeadlessProgram(HeadlessProgram const&) = delete;
    HeadlessProgram& operator=(HeadlessProgram const&) = delete;

    display::HeadlessDisplay& screen() { return *m_screen; }
    display::HeadlessDisplay const& screen() const { return *m_screen; }
    ui::Application& application() { return *m_application; }
    chromoring::TClassMainForm_1E22760& form() { return *m_form; }
    chromoring::TClassMainForm_1E22760 const& form() const { return *m_form; }

    // Handles the event and all it sets off: the messages, the paints, the presentation.
    // Answers false once the main window has closed; later events are dropped.
    bool handle(display::Event const& event);
    bool running() const;
    // Moves the display's clock on: timers fall due, and a later press is no double-click.
    void pause(uint32_t ms) { m_screen->advance(ms); }

    // What must hold after every event: Hue in 1..360, Saturation and Brightness in 0..255,
    // the four read-outs and the Swatch showing CurrentColor once anything was picked (all
    // empty and CurrentColor 0 before). Answers the first broken rule, or the empty text.
    std::string check() const;

    // FNV-1a over the presented pixels, row by row.
    uint64_t frame_checksum() const;

private:
    chromoring::Platform m_platform;
    display::HeadlessDisplay* m_screen = nullptr;    // owned by the application
    std::unique_ptr<ui::Application> m_application;
    std::unique_ptr<chromoring::TClassMainForm_1E22760> m_form;
};

// Where a component's control lies, in the client coordinates of the window the display shows.
base::Rect PlaceOf(kv::TKVWin const& component);

// Display events as the tools make them: a move carries no button.
display::Event Mouse(display::Event::Kind kind, base::Point at, display::Button button = display::Button::Left);
display::Event Key(display::Event::Kind kind, uint32_t vk);

// Input from arbitrary bytes, four for each step: mouse moves, presses and releases of the
// three buttons aimed mostly at the Circle and the BrightnessBar, wheel notches, the keys that
// move the focus and the bar (Tab, arrows, pages, Home, End) with and without Shift and Ctrl,
// typed characters, focus changes, exposes, and pauses on the display's clock. Everything but
// a close: the stream runs to its end. Bytes left over (fewer than four) are ignored.
struct InputStep {
    std::vector<display::Event> events;   // one step may be a key's press and release
    uint32_t pause_ms = 0;                // how far the display's clock moves before them
};
std::vector<InputStep> DecodeInput(HeadlessProgram const& program, uint8_t const* data, size_t size);

}
