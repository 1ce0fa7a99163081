#pragma once
// The application: holds the display, the application window and the loop.
//
// The application window is never shown; it holds the caption and the icons that the
// display shows, and it owns the main window. The main window is the first top-level window
// made after it (or the one set_main_window names): the one the display shows. Destroying
// the main window terminates the application.
//
// One round of the loop handles every pending message (the posted queue, the display's
// events, due timers), paints every invalid window, presents what changed and runs the idle
// step. run() blocks while nothing is pending: no polling, no wake-up without a cause.

#include "platform/display/display.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Application {
public:
    explicit Application(std::unique_ptr<display::Display> display);
    ~Application();                            // destroys every window that is left
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    static Application* current();             // null when none exists
    display::Display& display();

    Window& application_window();
    // The caption (ANSI bytes, as window text) and the icons the display shows.
    void set_title(std::string_view title);
    std::string const& title() const;
    void set_icons(std::vector<display::IconImage> icons);

    Window* main_window() const;
    void set_main_window(Window* window);

    // Runs until the application terminates; answers the exit code.
    int run();
    // One round without blocking; answers whether anything was handled or painted.
    bool pump();
    // Rounds until nothing is pending (for tests and tools); answers false if work was
    // still pending after max_rounds.
    bool run_until_idle(int max_rounds = 1000);

    void terminate(int exit_code = 0);
    bool terminated() const;
    int exit_code() const;

    // Runs once a round, after painting, when the round's messages are done.
    std::function<void()> on_idle;

    struct Impl;
    Impl& impl() { return *m; }

private:
    std::unique_ptr<Impl> m;
};

// Ends the loop, as terminate() does.
void PostQuitMessage(int exit_code);

// Screen size, frame and double-click metrics. The screen size needs an application;
// without one it answers 0.
int GetSystemMetrics(int index);
uint32_t GetDoubleClickTime();

// A modal box with a caption, a text and an OK button. The texts are bytes in the program's
// ANSI code page (Windows-1251), turned into UTF-8 for the display. Answers IDOK, or 0
// without an application.
int MessageBoxA(Window* owner, char const* text, char const* caption, UINT type);

// The display's clipboard, as UTF-8.
void SetClipboardText(std::string const& utf8);
std::string GetClipboardText();

}
