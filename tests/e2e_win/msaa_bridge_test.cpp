// The MSAA bridge in the program's own process, on the Win32 display under Wine (in_xvfb.sh):
// each change of the tree reaches a WinEvent hook as the event a screen reader listens for,
// naming an object that already answers the new state, and the bounds read through accLocation
// follow the window to a monitor of another density (WM_GETDPISCALEDSIZE, then WM_DPICHANGED,
// as the system sends them). What the program itself never does (renaming a label) is done
// here, on a form of a label and the box it names.
#include "tests/e2e_win/msaa_form.h"

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using msaa_test::Form;

struct Heard {
    DWORD event;
    std::string name;
    std::string value;
};

HWND g_window = nullptr;
std::vector<Heard> g_heard;

std::string Take(BSTR text)
{
    std::string out;
    for (UINT i = 0; text && i < SysStringLen(text); ++i)
        out += char(text[i]);   // the tests' texts are ASCII
    SysFreeString(text);
    return out;
}

// The three kinds a screen reader follows a form by, each read as the reader reads it: the
// object the event names, asked at once.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object_id, LONG child_id, DWORD, DWORD)
{
    bool const followed = event == EVENT_OBJECT_FOCUS || event == EVENT_OBJECT_NAMECHANGE ||
                          event == EVENT_OBJECT_VALUECHANGE;
    if (!followed || hwnd != g_window || object_id != OBJID_CLIENT)
        return;
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    Heard heard{event, "(no object)", ""};
    if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, DWORD(object_id), DWORD(child_id), &object, &child)) && object) {
        BSTR name = nullptr, value = nullptr;
        object->get_accName(child, &name);
        object->get_accValue(child, &value);
        heard.name = Take(name);
        heard.value = Take(value);
        object->Release();
    }
    VariantClear(&child);
    g_heard.push_back(heard);
}

struct MsaaBridge : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(form.opened()) << "no Win32 display";
        g_window = FindWindowA(nullptr, msaa_test::kTitle);
        ASSERT_TRUE(g_window);
        // The first request for an object is what makes the program tell of its changes.
        ASSERT_EQ(AccessibleObjectFromWindow(g_window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&client)),
                  S_OK);
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &OnEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_TRUE(hook);
    }

    void TearDown() override
    {
        if (hook)
            UnhookWinEvent(hook);
        if (client)
            client->Release();
        g_heard.clear();
    }

    // The events of one change, once the window system and the hook's messages are done.
    std::vector<Heard> heard_after(std::function<void()> const& change)
    {
        g_heard.clear();
        change();
        form.settle();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return g_heard;
    }

    RECT location(LONG child_index)
    {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = child_index;
        LONG x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(client->accLocation(&x, &y, &w, &h, child), S_OK);
        return {x, y, x + w, y + h};
    }

    POINT client_corner() const
    {
        POINT corner{0, 0};
        ClientToScreen(g_window, &corner);
        return corner;
    }

    Form form;
    IAccessible* client = nullptr;
    HWINEVENTHOOK hook = nullptr;
};

TEST_F(MsaaBridge, EachChangeIsHeardAsItsEventWithTheObjectAlreadyNew)
{
    struct Case {
        char const* what;
        std::function<void(Form&)> change;
        DWORD event;
        char const* name;
        char const* value;
    };
    Case const cases[] = {
        {"the label renamed", [](Form& f) { f.relabel("Shade"); }, EVENT_OBJECT_NAMECHANGE, "Shade", ""},
        {"the box's text set", [](Form& f) { f.set_box_text("C8D0D4"); }, EVENT_OBJECT_VALUECHANGE, "Shade", "C8D0D4"},
        {"the box focused", [](Form& f) { f.focus_box(); }, EVENT_OBJECT_FOCUS, "Shade", "C8D0D4"},
    };
    for (Case const& c : cases) {
        std::vector<Heard> const heard = heard_after([&] { c.change(form); });
        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0].event, c.event) << c.what;
        EXPECT_EQ(heard[0].name, c.name) << c.what;
        EXPECT_EQ(heard[0].value, c.value) << c.what;
    }
    // No change, no event.
    EXPECT_TRUE(heard_after([&] { form.relabel("Shade"); }).empty());
}

TEST_F(MsaaBridge, BoundsFollowTheWindowToAMonitorOfTwiceTheDensity)
{
    POINT corner = client_corner();
    RECT label = location(1);
    EXPECT_EQ(label.left, corner.x + 10);
    EXPECT_EQ(label.top, corner.y + 10);
    EXPECT_EQ(label.right - label.left, 45);
    EXPECT_EQ(label.bottom - label.top, 20);

    SIZE wanted{};
    ASSERT_TRUE(SendMessageW(g_window, WM_GETDPISCALEDSIZE, 192, reinterpret_cast<LPARAM>(&wanted)));
    RECT suggested{50, 60, 50 + wanted.cx, 60 + wanted.cy};
    SendMessageW(g_window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    form.settle();
    corner = client_corner();
    RECT const box = location(2);
    EXPECT_EQ(box.left, corner.x + 2 * 60);
    EXPECT_EQ(box.top, corner.y + 2 * 10);
    EXPECT_EQ(box.right - box.left, 2 * 80);
    EXPECT_EQ(box.bottom - box.top, 2 * 24);

    // The object under a point of the screen is found there too.
    VARIANT found;
    VariantInit(&found);
    ASSERT_EQ(client->accHitTest(corner.x + 2 * 70, corner.y + 2 * 20, &found), S_OK);
    ASSERT_EQ(found.vt, VT_DISPATCH);
    BSTR name = nullptr;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    IAccessible* under = nullptr;
    ASSERT_EQ(found.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&under)), S_OK);
    under->get_accName(self, &name);
    EXPECT_EQ(Take(name), "Colour");
    under->Release();
    VariantClear(&found);
}

}
