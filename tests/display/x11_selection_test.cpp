// The X selections against real X clients: xclip on the other end, a stand-in clipboard manager for
// the hand-over, each test in an Xvfb of its own that it starts and stops by its process id.
#include "platform/display/x11/selection.h"

#include "tests/display/xvfb.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using display::x11::Selections;
using Which = Selections::Which;
using Clock = Selections::Clock;
using namespace std::chrono_literals;

std::string slurp(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(std::string const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A megabyte of text with two- and three-byte characters in it, different at every place.
std::string large_text(char tag)
{
    std::string s;
    for (int i = 0; s.size() < (1u << 20); ++i)
        s += std::string(1, tag) + std::to_string(i) + (i % 7 ? " " : " Grün ≠\n");
    return s;
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/selection.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        start_xvfb();
        m_c = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_c), 0) << "cannot connect to the test's Xvfb";
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_sel = std::make_unique<Selections>(m_c, m_root);
    }

    void TearDown() override
    {
        m_children.clear();
        m_sel.reset();
        if (m_c)
            xcb_disconnect(m_c);
        m_xvfb = Child();
        std::filesystem::remove_all(m_dir);
    }

    void start_xvfb()
    {
        std::string const display = StartXvfb(m_xvfb, {"-screen", "0", "640x480x24"});
        ASSERT_FALSE(display.empty()) << "Xvfb did not report its display within 15 s";
        setenv("DISPLAY", display.c_str(), 1);
    }

    // The display's side of the contract: every event goes to the selections first.
    Selections::Wait wait()
    {
        return [this](Clock::time_point deadline) { return pump(deadline); };
    }

    bool pump(Clock::time_point deadline)
    {
        xcb_flush(m_c);
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                if (!m_sel->handle(*e))
                    ++m_others;
                std::free(e);
                return true;
            }
            if (xcb_connection_has_error(m_c))
                return false;
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
            if (left <= 0ms || poll(&p, 1, int(left.count()) + 1) <= 0)
                return false;
        }
    }

    // Runs a command to its end while this side serves the selections; answers its output.
    std::string run(std::vector<std::string> const& argv, int* exit_code = nullptr)
    {
        std::string const out = m_dir + "/out";
        Child child(argv, out);
        auto const deadline = Clock::now() + 10s;
        while (child.running() && Clock::now() < deadline)
            pump(std::min(deadline, Clock::now() + 20ms));
        EXPECT_FALSE(child.running()) << argv[0] << " " << argv[1] << " did not finish within 10 s";
        if (exit_code)
            *exit_code = child.exit_code();
        return slurp(out);
    }

    std::string paste_elsewhere(char const* selection, char const* target = "UTF8_STRING",
                                int* exit_code = nullptr)
    {
        return run({"xclip", "-o", "-selection", selection, "-target", target}, exit_code);
    }

    // Another program takes the selection with these bytes and keeps it until the test ends.
    void copy_elsewhere(char const* selection, std::string const& bytes, char const* target = "UTF8_STRING")
    {
        std::string const in = m_dir + "/in";
        write_file(in, bytes);
        m_children.emplace_back(
            std::vector<std::string>{"xclip", "-quiet", "-selection", selection, "-target", target, "-i", in});
    }

    void wait_until(std::function<bool()> const& done, char const* what)
    {
        auto const deadline = Clock::now() + 10s;
        while (!done() && Clock::now() < deadline)
            pump(std::min(deadline, Clock::now() + 20ms));
        ASSERT_TRUE(done()) << "waited 10 s for " << what;
    }

    static xcb_atom_t intern(xcb_connection_t* c, char const* name)
    {
        auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr);
        xcb_atom_t const atom = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(a);
        return atom;
    }

    xcb_window_t owner_of(char const* name)
    {
        auto* o = xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, intern(m_c, name)), nullptr);
        xcb_window_t const w = o ? o->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(o);
        return w;
    }

    std::string m_dir;
    Child m_xvfb;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    std::unique_ptr<Selections> m_sel;
    std::vector<Child> m_children;
    int m_others = 0;
};


// What another program gets for each target it may ask for; "Grün ≠" has a character beyond Latin-1.
TEST_F(Selection, ServesItsOffersInEveryTextTarget)
{
    struct Case {
        Which which;
        char const* selection;
        char const* target;
        std::string expected;
    };
    Case const cases[] = {
        {Which::Clipboard, "clipboard", "UTF8_STRING", "Grün ≠"},
        {Which::Clipboard, "clipboard", "STRING", "Gr\xfcn ?"},       // Latin-1, the rest replaced
        {Which::Clipboard, "clipboard", "TEXT", "Grün ≠"},             // UTF-8: Latin-1 cannot hold it
        {Which::Primary, "primary", "UTF8_STRING", "0000FF"},
        {Which::Primary, "primary", "STRING", "0000FF"},
        {Which::Primary, "primary", "TEXT", "0000FF"},
    };
    m_sel->offer(Which::Clipboard, "Grün ≠", XCB_CURRENT_TIME);
    m_sel->offer(Which::Primary, "0000FF", XCB_CURRENT_TIME);
    ASSERT_TRUE(m_sel->owns(Which::Clipboard));
    ASSERT_TRUE(m_sel->owns(Which::Primary));
    for (Case const& c : cases) {
        int rc = -1;
        EXPECT_EQ(paste_elsewhere(c.selection, c.target, &rc), c.expected) << c.selection << " as " << c.target;
        EXPECT_EQ(rc, 0) << c.selection << " as " << c.target;
    }
    EXPECT_EQ(m_others, 0) << "events of the selections were left to the display";
    // A new text while we own the selection is what the next paste gets.
    m_sel->offer(Which::Primary, "00FF80", XCB_CURRENT_TIME);
    EXPECT_EQ(paste_elsewhere("primary"), "00FF80");
}

TEST_F(Selection, ListsItsTargets)
{
    m_sel->offer(Which::Clipboard, "00FF80", XCB_CURRENT_TIME);
    std::string const listed = paste_elsewhere("clipboard", "TARGETS");
    for (char const* target : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(listed.find(std::string(target) + "\n"), std::string::npos) << target << " missing from\n" << listed;
}

// Every request gets an answer: a refusal for a target it has no text for, and for a selection it
// no longer owns. A request left unanswered would hang the other program.
TEST_F(Selection, RefusesWhatItCannotConvert)
{
    m_sel->offer(Which::Clipboard, "00FF80", XCB_CURRENT_TIME);
    int rc = 0;
    EXPECT_EQ(paste_elsewhere("clipboard", "image/png", &rc), "");
    EXPECT_NE(rc, 0) << "an unknown target was not refused";

    copy_elsewhere("clipboard", "theirs");
    wait_until([&] { return !m_sel->owns(Which::Clipboard); }, "the selection to be taken over");
    EXPECT_EQ(paste_elsewhere("clipboard"), "theirs");
}

// MULTIPLE asks for several conversions at once; the one it cannot make is marked None, the
// others are made as if asked for one by one. xclip cannot ask it: a client of the test does.
TEST_F(Selection, AnswersEachPairOfMultiple)
{
    m_sel->offer(Which::Clipboard, "Grün", XCB_CURRENT_TIME);
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_window_t const w = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_atom_t const utf8 = intern(other, "UTF8_STRING"), png = intern(other, "image/png");
    xcb_atom_t const p1 = intern(other, "P1"), p2 = intern(other, "P2"), p3 = intern(other, "P3");
    xcb_atom_t const pairs_atom = intern(other, "PAIRS");
    std::vector<xcb_atom_t> const asked = {utf8, p1, png, p2, XCB_ATOM_STRING, p3};
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, w, pairs_atom, intern(other, "ATOM_PAIR"), 32,
                        uint32_t(asked.size()), asked.data());
    xcb_convert_selection(other, w, intern(other, "CLIPBOARD"), intern(other, "MULTIPLE"), pairs_atom,
                          XCB_CURRENT_TIME);
    xcb_flush(other);

    xcb_atom_t answered = XCB_ATOM_NONE;
    wait_until([&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(other)) {
            if ((e->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                answered = reinterpret_cast<xcb_selection_notify_event_t*>(e)->property;
            std::free(e);
        }
        return answered != XCB_ATOM_NONE;
    }, "the answer to MULTIPLE");
    auto property = [&](xcb_atom_t a) {
        auto* r = xcb_get_property_reply(other, xcb_get_property(other, false, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
        std::string bytes(static_cast<char const*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
        return bytes;
    };
    std::string const pairs = property(pairs_atom);
    std::vector<xcb_atom_t> got(pairs.size() / 4);
    std::memcpy(got.data(), pairs.data(), got.size() * 4);
    EXPECT_EQ(got, (std::vector<xcb_atom_t>{utf8, p1, png, XCB_ATOM_NONE, XCB_ATOM_STRING, p3}));
    EXPECT_EQ(property(p1), "Grün");
    EXPECT_EQ(property(p3), "Gr\xfcn");
    xcb_disconnect(other);
}

// A request dated before we took the selection asks for what someone else owned then: it is
// refused. CurrentTime means now, and a request dated at or after the ownership is served.
TEST_F(Selection, JudgesRequestsByTheirTime)
{
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_window_t const w = xcb_generate_id(other);
    uint32_t const mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_atom_t const answer = intern(other, "ANSWER"), targets = intern(other, "TARGETS");
    // The server's time now: a property change is stamped with it.
    xcb_change_property(other, XCB_PROP_MODE_APPEND, w, answer, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(other);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (now == XCB_CURRENT_TIME) {
        xcb_generic_event_t* e = xcb_wait_for_event(other);
        ASSERT_NE(e, nullptr);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            now = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
        std::free(e);
    }
    auto ask = [&](char const* selection, xcb_timestamp_t time) {
        xcb_convert_selection(other, w, intern(other, selection), targets, answer, time);
        xcb_flush(other);
        xcb_atom_t answered = XCB_ATOM_NONE;
        bool done = false;
        wait_until([&] {
            while (xcb_generic_event_t* e = xcb_poll_for_event(other)) {
                if ((e->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                    answered = reinterpret_cast<xcb_selection_notify_event_t*>(e)->property;
                    done = true;
                }
                std::free(e);
            }
            return done;
        }, "the answer to TARGETS");
        return answered != XCB_ATOM_NONE;
    };
    struct Case {
        char const* what;
        xcb_timestamp_t time;
        bool served;
    };
    Case const cases[] = {
        {"a time before the ownership", now - 1000, false},
        {"the ownership's own time", now, true},
        {"a later time", now + 1, true},
        {"CurrentTime", XCB_CURRENT_TIME, true},
    };
    m_sel->offer(Which::Clipboard, "00FF80", now);
    m_sel->offer(Which::Primary, "00FF80", now);
    ASSERT_TRUE(m_sel->owns(Which::Clipboard) && m_sel->owns(Which::Primary));
    for (char const* selection : {"CLIPBOARD", "PRIMARY"}) {
        for (Case const& c : cases)
            EXPECT_EQ(ask(selection, c.time), c.served) << selection << " asked with " << c.what;
    }
    xcb_disconnect(other);
}

TEST_F(Selection, LargeTextGoesInParts)
{
    std::string const text = large_text('a');
    m_sel->offer(Which::Clipboard, text, XCB_CURRENT_TIME);
    EXPECT_TRUE(paste_elsewhere("clipboard") == text) << "the megabyte came back different";
    // A second transfer right after the first: the first left nothing behind.
    EXPECT_TRUE(paste_elsewhere("clipboard") == text) << "the second megabyte came back different";
}

// Pasting reads what another program offers: UTF-8 when it has it, Latin-1 from one of the old kind.
TEST_F(Selection, ReadsAnotherProgramsOffer)
{
    struct Case {
        char const* target;
        std::string offered;
        std::string pasted;
    };
    Case const cases[] = {
        {"UTF8_STRING", "Grün ≠", "Grün ≠"},
        {"STRING", "Gr\xfcn", "Grün"},
    };
    m_sel->offer(Which::Clipboard, "ours", XCB_CURRENT_TIME);
    for (Case const& c : cases) {
        // The last xclip's ownership ends with it, before the next one (which may get the same
        // window id) is asked.
        m_children.clear();
        if (!m_sel->owns(Which::Clipboard))
            wait_until([&] { return owner_of("CLIPBOARD") == XCB_WINDOW_NONE; }, "the last xclip to be gone");
        copy_elsewhere("clipboard", c.offered, c.target);
        wait_until([&] { return owner_of("CLIPBOARD") != XCB_WINDOW_NONE && !m_sel->owns(Which::Clipboard); },
                   "xclip to own the clipboard");
        EXPECT_EQ(m_sel->read(Which::Clipboard, wait()), c.pasted) << "offered as " << c.target;
    }
    copy_elsewhere("primary", "selected");
    wait_until([&] { return owner_of("PRIMARY") != XCB_WINDOW_NONE; }, "xclip to own the primary selection");
    EXPECT_EQ(m_sel->read(Which::Primary, wait()), "selected");
}

TEST_F(Selection, ReadsLargeTextInParts)
{
    std::string const text = large_text('b');
    copy_elsewhere("clipboard", text);
    wait_until([&] { return owner_of("CLIPBOARD") != XCB_WINDOW_NONE; }, "xclip to own the clipboard");
    EXPECT_TRUE(m_sel->read(Which::Clipboard, wait()) == text) << "the megabyte came back different";
}

// Our own offer is answered at once; with no owner the server's refusal comes back at once.
TEST_F(Selection, ReadsWithoutWaitingWhenNoOtherProgramIsAsked)
{
    int waits = 0;
    Selections::Wait counting = [&](Clock::time_point deadline) { return ++waits, pump(deadline); };
    EXPECT_EQ(m_sel->read(Which::Clipboard, counting), "");
    m_sel->offer(Which::Clipboard, "00FF80", XCB_CURRENT_TIME);
    waits = 0;
    EXPECT_EQ(m_sel->read(Which::Clipboard, [&](Clock::time_point) { return ++waits, false; }), "00FF80");
    EXPECT_EQ(waits, 0) << "reading our own offer asked the server";
}

TEST_F(Selection, HandsTheClipboardToTheManagerAtExit)
{
    std::string const out = m_dir + "/manager";
    m_children.emplace_back(std::vector<std::string>{CLIPBOARD_MANAGER_STANDIN}, out);
    wait_until([&] { return owner_of("CLIPBOARD_MANAGER") != XCB_WINDOW_NONE; }, "the clipboard manager to start");
    m_sel->offer(Which::Clipboard, "00FF80", XCB_CURRENT_TIME);
    EXPECT_TRUE(m_sel->hand_over(wait()));
    // The program ends: its window, and with it its ownership, is gone.
    m_sel.reset();
    xcb_disconnect(m_c);
    m_c = nullptr;
    Child paste({"xclip", "-o", "-selection", "clipboard"}, m_dir + "/pasted");
    auto const deadline = Clock::now() + 10s;
    while (paste.running() && Clock::now() < deadline)
        usleep(10000);
    ASSERT_FALSE(paste.running()) << "xclip -o did not finish within 10 s";
    EXPECT_EQ(slurp(m_dir + "/pasted"), "00FF80");
}

// With no manager, or nothing of ours on the clipboard, the exit does not wait at all.
TEST_F(Selection, HandOverWithNothingToDoDoesNotWait)
{
    int waits = 0;
    Selections::Wait counting = [&](Clock::time_point deadline) { return ++waits, pump(deadline); };
    EXPECT_TRUE(m_sel->hand_over(counting)) << "with nothing to keep, nothing is lost";
    m_sel->offer(Which::Clipboard, "00FF80", XCB_CURRENT_TIME);
    EXPECT_FALSE(m_sel->hand_over(counting)) << "no manager runs";
    EXPECT_EQ(waits, 0);
}
}
