#pragma once
// The application: holds the display, the application window and the loop.
//
// Every visible top-level window has a window of its own on the display, which shows its
// composed pixels and hands back the input aimed at it. The application window is the one
// exception: it is never on the display; it holds the caption and the icons that the main
// window shows, and it owns the main window. The main window is the first top-level window
// made that is not a pop-up (or the one set_main_window names). Destroying the main window
// terminates the application.
//
// One round of the loop handles every pending message (the posted queue, the display's
// events, due timers), paints every invalid window, presents what changed and runs the idle
// step. run() blocks while nothing is pending: no polling, no wake-up without a cause.
//
// Each section below names the file that defines it, in platform/ui; the display's windows
// follow the top-level windows in display_mirror.cpp.

#include "platform/display/display.h"
#include "platform/ui/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The code page of the program's single-byte text until the program names its own.
inline constexpr int kDefaultCodePage = 1252;

class Application {
public:
    // The application and what it holds (application.cpp).
    explicit Application(std::unique_ptr<display::Display> display);
    ~Application();                            // destroys every window that is left
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    static Application* current();             // null when none exists
    display::Display& display();

    // The code page of the program's text (window texts, captions, the message box): the
    // display gets that text as UTF-8 through it, or as it is with it (a native message box).
    void set_code_page(int code_page);
    int code_page() const;

    Window& application_window();
    // The caption (ANSI bytes, as window text) and the icons the display shows.
    void set_title(std::string_view title);
    std::string const& title() const;
    void set_icons(std::vector<display::IconImage> icons);

    Window* main_window() const;
    void set_main_window(Window* window);

    // The loop (loop.cpp). Runs until the application terminates; answers the exit code.
    int run();
    // Runs the loop until window is destroyed (answers true) or the application terminates
    // (false). Meanwhile its owner takes no input: a modal box.
    bool run_modal(Window& window);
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

    // Runs work once, when the next round has painted and presented, before the loop waits for
    // input: for what the first frame can do without and the first input may need.
    void after_present(std::function<void()> work) { m_after_present.push_back(std::move(work)); }

    struct Impl;
    Impl& impl() { return *m; }

private:
    // One round of the loop, then a wait while nothing is pending and the modal window (if
    // any) is still there: a box dismissed within the round ends the loop without more input.
    void round(Window const* modal = nullptr);
    std::unique_ptr<Impl> m;
    std::vector<std::function<void()>> m_after_present;
};

// Ends the loop, as terminate() does (loop.cpp).
void PostQuitMessage(int exit_code);

// Screen size, frame and double-click metrics (system_metrics.cpp). The screen size needs an application;
// without one it answers 0.
int GetSystemMetrics(int index);
uint32_t GetDoubleClickTime();

// A modal box (message_box.cpp) with a caption, a text and an OK button. The texts are bytes in
// the application's code page: a display with a box of its own gets them as they are; on any
// other the window system shows its own box (platform/ui/message_box.h). Answers IDOK, or 0
// without an application.
int MessageBoxA(Window* owner, char const* text, char const* caption, UINT type);

// The display's clipboard, as UTF-8 (application.cpp).
void SetClipboardText(std::string const& utf8);
std::string GetClipboardText();

}
