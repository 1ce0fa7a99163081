// The whole run through RunProgram on the headless display: the information switch, the
// normal start with its loop and close, and a start-up without a display.

#include "app/program.h"
#include "platform/display/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace chromoring {
namespace {

// Lends the program a headless display that the test keeps after the run has ended.
class LentDisplay : public display::Display {
public:
    // Keeps a reference and owns nothing. RunProgram may destroy this wrapper while the headless
    // display, which must outlive it, keeps its windows and counts for the test to read.
    explicit LentDisplay(display::HeadlessDisplay& d) : m_d(d) {}
    display::Size screen_size() const override { return m_d.screen_size(); }
    uint32_t now_ms() const override { return m_d.now_ms(); }
    display::WindowId open_window(display::WindowSpec const& window) override { return m_d.open_window(window); }
    void set_title(display::WindowId id, std::string const& title) override { m_d.set_title(id, title); }
    void close_window(display::WindowId id) override { m_d.close_window(id); }
    void present(display::WindowId id, gfx::Bitmap const& pixels, std::span<display::Rect const> changed) override
    {
        m_d.present(id, pixels, changed);
    }
    std::optional<display::Event> wait_event(std::optional<uint32_t> t) override { return m_d.wait_event(t); }
    std::optional<display::Event> poll_event() override { return m_d.poll_event(); }
    void set_cursor(display::Cursor cursor) override { m_d.set_cursor(cursor); }
    void set_clipboard_text(std::string const& text) override { m_d.set_clipboard_text(text); }
    std::string clipboard_text() override { return m_d.clipboard_text(); }
    void set_primary_text(std::string const& text) override { m_d.set_primary_text(text); }
    bool native_message_box(display::WindowId owner, std::string_view caption, std::string_view text,
                            int code_page) override
    {
        return m_d.native_message_box(owner, caption, text, code_page);
    }

private:
    display::HeadlessDisplay& m_d;
};

struct Outcome {
    // Starts at a value that no test accepts as success, so a zero can only have come from
    // RunProgram.
    int exit_code = -1;
    int displays_opened = 0;
    bool window_opened = false;       // a main window, not a box
    std::vector<std::string> boxes;   // the titles of the dialog windows shown
    std::string errors;
};

// Runs the program with these arguments after the path; once it waits for input, the user
// closes its window.
Outcome RunWith(std::vector<char const*> args, display::HeadlessDisplay& screen)
{
    Outcome run;
    // The program path goes in front, so callers list only what the user would type after it;
    // their first entry becomes argument 1.
    args.insert(args.begin(), "chromoring");
    int closes = 0;
    // Called when the program waits and no input is left, which is the moment when its windows are
    // up. It plays the user: it notes what is open and then closes it.
    screen.on_starved = [&run, &closes](display::HeadlessDisplay& d) {
        for (display::WindowId id : d.open_windows()) {
            // A window still open at the next wait is noted again, so a list with one title also
            // shows that the first close was enough.
            if (d.window(id).kind == display::WindowSpec::Kind::Dialog)
                run.boxes.push_back(d.window(id).title);
            else
                run.window_opened = true;
        }
        // closes counts from 0, so the first three waits each send a close.
        if (closes++ < 3)   // then the headless loop throws rather than wait for ever
            d.close();
    };
    // The factory makes a new wrapper for each call and counts the calls, so a test can tell how
    // often the program asked for a display. Error lines arrive without a line end, which is added
    // here.
    run.exit_code = RunProgram(int(args.size()), args.data(), [&](std::string&) {
        ++run.displays_opened;
        return std::make_unique<LentDisplay>(screen);
    }, [&run](std::string const& line) { run.errors += line + "\n"; });
    return run;
}

TEST(Program, InfoSwitchShowsTheBoxAloneAndEndsWithZero)
{
    display::HeadlessDisplay screen;
    Outcome const run = RunWith({"/ih"}, screen);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(run.window_opened);
    EXPECT_EQ(run.boxes, std::vector<std::string>{"Kavlet Info"}) << "the box alone, closed by its window's close";
    EXPECT_EQ(screen.open_windows().size(), 0u);
    EXPECT_EQ(run.errors, "");
}

TEST(Program, OnlyAFirstArgumentOfExactlyTheSwitchShowsTheBox)
{
    struct Case {
        std::vector<char const*> args;
        bool box;
    };
    // The comparison respects case and takes the whole argument, so "/IH" and "/ihx" start the
    // normal program, as does a switch in second place.
    Case const cases[] = {
        {{"/ih", "more", "args"}, true},
        {{"\"/ih\""}, true},          // surrounding quotes are taken off
        {{}, false},
        {{"/IH"}, false},
        {{"/ihx"}, false},
        {{"ih"}, false},
        {{"-ih"}, false},
        {{"x", "/ih"}, false},
    };
    for (Case const& c : cases) {
        std::string what;
        for (char const* a : c.args)
            what += std::string(a) + " ";
        SCOPED_TRACE("arguments: " + what);
        // A fresh display for each case, so that no window or callback of the run before is left
        // in it.
        display::HeadlessDisplay screen;
        Outcome const run = RunWith(c.args, screen);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.boxes.size(), c.box ? 1u : 0u);
        // The box and the main window exclude each other: each run shows exactly one of the two.
        EXPECT_EQ(run.window_opened, !c.box);
        // The information box needs a display as much as the main window does, and neither way
        // opens a second one.
        EXPECT_EQ(run.displays_opened, 1);
    }
}

TEST(Program, NormalRunShowsTheMainWindowAndEndsWithZeroOnClose)
{
    display::HeadlessDisplay screen;
    Outcome const run = RunWith({}, screen);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.window_opened);
    EXPECT_EQ(screen.window().title, "Chromoring v1.0 test");
    // Opening a window alone would not show that anything was drawn; at least one picture must
    // have reached the display.
    EXPECT_GT(screen.present_count(), 0);
    EXPECT_EQ(run.errors, "");
}

TEST(Program, WithoutADisplayItSaysSoInOneLineAndFails)
{
    std::string errors;
    char const* argv[] = {"chromoring"};
    // Stands for a failed opening: the reason goes into the string and the pointer comes back
    // null. RunProgram has to report this and return without using the display.
    int const code = RunProgram(1, argv, [](std::string& error) -> std::unique_ptr<display::Display> {
        error = "cannot open a display: DISPLAY is not set";
        return nullptr;
    }, [&errors](std::string const& line) { errors += line + "\n"; });
    EXPECT_NE(code, 0);
    // Comparing the whole text also proves that there was a single line; the factory supplies only
    // the part after "chromoring: ".
    EXPECT_EQ(errors, "chromoring: cannot open a display: DISPLAY is not set\n");
}

}
}
