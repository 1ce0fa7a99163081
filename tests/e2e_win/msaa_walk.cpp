// Reads a running program the way a screen reader does on Windows: through oleacc, from another
// process. For the end-to-end tests, run in the program's Wine prefix.
//
//     msaa_walk tree TITLE            the window titled TITLE as AccessibleObjectFromWindow answers
//                                     it: its frame (the system's own object), the client's parent,
//                                     then the client object and everything below it, one object a
//                                     line: role, name, value, description, states, bounds in the
//                                     client's pixels
//     msaa_walk watch TITLE SECONDS   prints "ready", then every focus, value, name and
//                                     description event of that window with the object it names,
//                                     until the window is gone or SECONDS have passed
//     msaa_walk at TITLE X Y          the object under the point (X, Y) of the client, as a screen
//                                     reader finds what the pointer is on
//     msaa_walk set TITLE NAME VALUE  sets the value of the first object named NAME (or of that
//                                     role), as a screen reader moves a slider
//     msaa_walk focus TITLE NAME      gives that object the focus, as a screen reader moves it
//     msaa_walk density TITLE DPI     what the system sends the window when it reaches a monitor
//                                     of DPI dots per inch (WM_GETDPISCALEDSIZE, then
//                                     WM_DPICHANGED), its top-left corner kept; prints the client's
//                                     new size
//
// Roles and states print by their names here, not by GetRoleText, which answers in the
// session's language.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

HWND g_window = nullptr;
POINT g_client_origin{};   // the window's client corner on the screen

std::string Utf8(wchar_t const* wide, int n = -1)
{
    if (!wide)
        return {};
    int const bytes = WideCharToMultiByte(CP_UTF8, 0, wide, n, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, n, out.data(), bytes, nullptr, nullptr);
    if (n < 0 && !out.empty())
        out.pop_back();   // the terminator, counted when the length is not given
    return out;
}

std::wstring Wide(char const* utf8)
{
    int const n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 1), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    out.pop_back();
    return out;
}

// Takes a string an interface handed over, and frees it.
std::string Take(BSTR text)
{
    std::string out = Utf8(text, text ? int(SysStringLen(text)) : 0);
    SysFreeString(text);
    return out;
}

struct Named {
    long value;
    char const* name;
};

Named const kRoles[] = {
    {ROLE_SYSTEM_TITLEBAR, "titlebar"},   {ROLE_SYSTEM_MENUBAR, "menubar"},
    {ROLE_SYSTEM_SCROLLBAR, "scrollbar"}, {ROLE_SYSTEM_GRIP, "grip"},
    {ROLE_SYSTEM_WINDOW, "window"},       {ROLE_SYSTEM_CLIENT, "client"},
    {ROLE_SYSTEM_DIALOG, "dialog"},       {ROLE_SYSTEM_GROUPING, "grouping"},
    {ROLE_SYSTEM_GRAPHIC, "graphic"},     {ROLE_SYSTEM_STATICTEXT, "statictext"},
    {ROLE_SYSTEM_TEXT, "text"},           {ROLE_SYSTEM_PUSHBUTTON, "pushbutton"},
    {ROLE_SYSTEM_SLIDER, "slider"},       {ROLE_SYSTEM_PANE, "pane"},
    {ROLE_SYSTEM_INDICATOR, "indicator"}, {ROLE_SYSTEM_CHART, "chart"},
};

Named const kStates[] = {
    {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
    {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
    {STATE_SYSTEM_READONLY, "readonly"},       {STATE_SYSTEM_HOTTRACKED, "hottracked"},
    {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
    {STATE_SYSTEM_SIZEABLE, "sizeable"},       {STATE_SYSTEM_MOVEABLE, "moveable"},
    {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
    {STATE_SYSTEM_LINKED, "linked"},           {STATE_SYSTEM_PROTECTED, "protected"},
};

std::string RoleName(VARIANT const& role)
{
    if (role.vt == VT_BSTR)
        return Utf8(role.bstrVal);
    if (role.vt != VT_I4)
        return "(no role)";
    for (Named const& r : kRoles)
        if (r.value == role.lVal)
            return r.name;
    return "role" + std::to_string(role.lVal);
}

std::string StateNames(VARIANT const& state)
{
    if (state.vt != VT_I4)
        return "(none)";
    std::string out;
    unsigned long rest = static_cast<unsigned long>(state.lVal);
    for (Named const& s : kStates)
        if (rest & static_cast<unsigned long>(s.value)) {
            out += (out.empty() ? "" : ",") + std::string(s.name);
            rest &= ~static_cast<unsigned long>(s.value);
        }
    if (rest) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%lx", rest);
        out += (out.empty() ? "" : ",") + std::string(hex);
    }
    return out.empty() ? "-" : out;
}

VARIANT Self()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::string Hex(HRESULT result)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lx", static_cast<unsigned long>(result));
    return hex;
}

// One object, as a line: role "name" value="..." description="..." states=... at x,y wxh. An
// object that answers no role says with what it refused.
std::string Describe(IAccessible* object, VARIANT const& child)
{
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    HRESULT const has_role = object->get_accRole(child, &role);
    object->get_accState(child, &state);
    BSTR name = nullptr, value = nullptr, description = nullptr;
    object->get_accName(child, &name);
    HRESULT const has_value = object->get_accValue(child, &value);
    HRESULT const has_description = object->get_accDescription(child, &description);
    std::string line = SUCCEEDED(has_role) ? RoleName(role) : "(no role: " + Hex(has_role) + ")";
    line += " \"" + Take(name) + "\"";
    if (has_value == S_OK && value)
        line += " value=\"" + Take(value) + "\"";
    else
        SysFreeString(value);
    if (has_description == S_OK && description)
        line += " description=\"" + Take(description) + "\"";
    else
        SysFreeString(description);
    line += " states=" + StateNames(state);
    long x = 0, y = 0, w = 0, h = 0;
    if (object->accLocation(&x, &y, &w, &h, child) == S_OK) {
        char at[64];
        std::snprintf(at, sizeof at, " at %ld,%ld %ldx%ld", x - g_client_origin.x, y - g_client_origin.y, w, h);
        line += at;
    }
    VariantClear(&role);
    VariantClear(&state);
    return line;
}

// Calls visit(object, child) for the object and, depth first, everything below it: a child that
// is an object of its own with CHILDID_SELF, a simple element with its id in its parent.
template<class Visit>
void Walk(IAccessible* object, int depth, Visit const& visit)
{
    long count = 0;
    object->get_accChildCount(&count);
    VARIANT const self = Self();
    visit(object, self, depth, count);
    if (count <= 0)
        return;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got)))
        return;
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[size_t(i)];
        IAccessible* sub = nullptr;
        if (c.vt == VT_DISPATCH && c.pdispVal &&
            SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub)))) {
            Walk(sub, depth + 1, visit);
            sub->Release();
        } else if (c.vt == VT_I4) {
            visit(object, c, depth + 1, 0);
        }
        VariantClear(&c);
    }
}

IAccessible* ClientObject()
{
    IAccessible* root = nullptr;
    if (FAILED(AccessibleObjectFromWindow(g_window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&root))))
        return nullptr;
    return root;
}

// The frame as a screen reader first meets it, by the window's handle alone.
void PrintFrame()
{
    IAccessible* frame = nullptr;
    HRESULT const found = AccessibleObjectFromWindow(g_window, DWORD(OBJID_WINDOW), IID_IAccessible,
                                                     reinterpret_cast<void**>(&frame));
    if (FAILED(found) || !frame) {
        std::printf("frame: none (0x%08lx)\n", static_cast<unsigned long>(found));
        return;
    }
    long count = 0;
    HRESULT const counted = frame->get_accChildCount(&count);
    std::string line = "frame: " + Describe(frame, Self());
    line += SUCCEEDED(counted) ? " children=" + std::to_string(count) : " (no child count: " + Hex(counted) + ")";
    std::printf("%s\n", line.c_str());
    frame->Release();
}

int PrintTree()
{
    PrintFrame();
    IAccessible* const root = ClientObject();
    if (!root) {
        std::fprintf(stderr, "no accessible object for the window's client\n");
        return 1;
    }
    // The client's parent: the frame again, as the program hands it out.
    IDispatch* parent = nullptr;
    IAccessible* frame = nullptr;
    if (root->get_accParent(&parent) == S_OK && parent &&
        SUCCEEDED(parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&frame)))) {
        std::printf("the client's parent: %s\n", Describe(frame, Self()).c_str());
        frame->Release();
    } else {
        std::printf("the client's parent: none\n");
    }
    if (parent)
        parent->Release();
    std::printf("the client's corner on the screen: %ld,%ld\n", g_client_origin.x, g_client_origin.y);
    Walk(root, 0, [](IAccessible* object, VARIANT const& child, int depth, long count) {
        std::string line(size_t(depth) * 2, ' ');
        line += Describe(object, child);
        if (count > 0)
            line += " children=" + std::to_string(count);
        std::printf("%s\n", line.c_str());
    });
    root->Release();
    return 0;
}

int PrintAt(int x, int y)
{
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    POINT const p{g_client_origin.x + x, g_client_origin.y + y};
    if (FAILED(AccessibleObjectFromPoint(p, &object, &child)) || !object) {
        std::fprintf(stderr, "no accessible object at (%d, %d)\n", x, y);
        return 1;
    }
    std::printf("%s\n", Describe(object, child).c_str());
    object->Release();
    VariantClear(&child);
    return 0;
}

// Does act to the first object named name (or of that role) and answers what it answered.
template<class Act>
int ActOn(char const* name, char const* what, Act const& act)
{
    IAccessible* const root = ClientObject();
    if (!root) {
        std::fprintf(stderr, "no accessible object for the window's client\n");
        return 1;
    }
    std::string const wanted = name;
    HRESULT result = E_INVALIDARG;
    bool found = false;
    Walk(root, 0, [&](IAccessible* object, VARIANT const& child, int, long) {
        BSTR n = nullptr;
        object->get_accName(child, &n);
        VARIANT role;
        VariantInit(&role);
        object->get_accRole(child, &role);
        bool const named = Take(n) == wanted || RoleName(role) == wanted;
        VariantClear(&role);
        if (found || !named)
            return;
        found = true;
        result = act(object, child);
    });
    root->Release();
    if (!found || result != S_OK) {
        if (found)
            std::fprintf(stderr, "%s of \"%s\" was refused (0x%lx)\n", what, name, static_cast<unsigned long>(result));
        else
            std::fprintf(stderr, "no object named \"%s\"\n", name);
        return 1;
    }
    return 0;
}

int SetValue(char const* name, char const* value)
{
    return ActOn(name, "the value", [value](IAccessible* object, VARIANT const& child) {
        BSTR const v = SysAllocString(Wide(value).c_str());
        HRESULT const result = object->put_accValue(child, v);
        SysFreeString(v);
        return result;
    });
}

int TakeFocus(char const* name)
{
    return ActOn(name, "the focus", [](IAccessible* object, VARIANT const& child) {
        return object->accSelect(SELFLAG_TAKEFOCUS, child);
    });
}

// A message whose parameter points at a structure, sent to the window of another process: the
// structure is put in that process's memory, where the system puts it when it sends such a
// message itself, and read back from there after.
template<class Data>
LRESULT SendPointing(UINT message, WPARAM wparam, Data& data)
{
    DWORD process = 0;
    GetWindowThreadProcessId(g_window, &process);
    HANDLE const target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target)
        return 0;
    LRESULT result = 0;
    void* const there = VirtualAllocEx(target, nullptr, sizeof data, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (there && WriteProcessMemory(target, there, &data, sizeof data, nullptr)) {
        result = SendMessageW(g_window, message, wparam, reinterpret_cast<LPARAM>(there));
        ReadProcessMemory(target, there, &data, sizeof data, nullptr);
    }
    if (there)
        VirtualFreeEx(target, there, 0, MEM_RELEASE);
    CloseHandle(target);
    return result;
}

// As the system moves the window onto a monitor of another density: it asks the size there, then
// says where the window is to stand.
int MoveToDensity(int dpi)
{
    SIZE wanted{};
    if (!SendPointing(WM_GETDPISCALEDSIZE, WPARAM(dpi), wanted)) {
        std::fprintf(stderr, "the window gave no size for %d dots per inch\n", dpi);
        return 1;
    }
    RECT outer{};
    GetWindowRect(g_window, &outer);
    RECT suggested{outer.left, outer.top, outer.left + wanted.cx, outer.top + wanted.cy};
    SendPointing(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), suggested);
    RECT client{};
    GetClientRect(g_window, &client);
    std::printf("client %ldx%ld\n", client.right - client.left, client.bottom - client.top);
    return 0;
}

char const* EventName(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_VALUECHANGE: return "value";
    case EVENT_OBJECT_NAMECHANGE: return "name";
    case EVENT_OBJECT_DESCRIPTIONCHANGE: return "description";
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_STATECHANGE: return "state";
    default: return nullptr;
    }
}

struct Heard {
    DWORD event;
    LONG child_id;
};

// The events in the order they came. Reading an object calls into the program, and while this
// thread waits for the answer the next events arrive already: each is kept here and read in
// turn, so that one is never printed before the one that came before it.
std::deque<Heard> g_heard;
bool g_reading = false;

void Print(Heard const& heard)
{
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    std::string line = EventName(heard.event);
    if (SUCCEEDED(AccessibleObjectFromEvent(g_window, DWORD(OBJID_CLIENT), DWORD(heard.child_id), &object, &child)) &&
        object) {
        line += " " + Describe(object, child);
        object->Release();
    } else {
        line += " (no object for child " + std::to_string(heard.child_id) + ")";
    }
    VariantClear(&child);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object_id, LONG child_id, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_DESTROY && hwnd == g_window && object_id == OBJID_WINDOW) {
        PostQuitMessage(0);
        return;
    }
    if (!EventName(event) || hwnd != g_window || object_id != OBJID_CLIENT)
        return;
    g_heard.push_back({event, child_id});
    if (g_reading)
        return;
    g_reading = true;
    while (!g_heard.empty()) {
        Heard const next = g_heard.front();
        g_heard.pop_front();
        Print(next);
    }
    g_reading = false;
}

int Watch(int seconds)
{
    DWORD process = 0;
    GetWindowThreadProcessId(g_window, &process);
    HWINEVENTHOOK const hook =
        SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        std::fprintf(stderr, "cannot listen to the window's events\n");
        return 1;
    }
    // A timer on this thread ends the watch; the hook's events arrive as messages too.
    SetTimer(nullptr, 0, UINT(seconds) * 1000, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            break;
        DispatchMessageW(&msg);
    }
    UnhookWinEvent(hook);
    return 0;
}

}

int main(int argc, char** argv)
{
    std::string const mode = argc > 2 ? argv[1] : "";
    bool const known = (mode == "tree" && argc == 3) || (mode == "watch" && argc == 4) ||
                       (mode == "at" && argc == 5) || (mode == "set" && argc == 5) ||
                       (mode == "focus" && argc == 4) || (mode == "density" && argc == 4);
    if (!known) {
        std::fprintf(stderr, "usage: msaa_walk tree TITLE | watch TITLE SECONDS | at TITLE X Y | set TITLE NAME VALUE | "
                             "focus TITLE NAME | density TITLE DPI\n");
        return 2;
    }
    g_window = FindWindowW(nullptr, Wide(argv[2]).c_str());
    if (!g_window) {
        std::fprintf(stderr, "no window titled \"%s\"\n", argv[2]);
        return 1;
    }
    ClientToScreen(g_window, &g_client_origin);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 0;
    if (mode == "tree")
        status = PrintTree();
    else if (mode == "watch")
        status = Watch(std::atoi(argv[3]));
    else if (mode == "at")
        status = PrintAt(std::atoi(argv[3]), std::atoi(argv[4]));
    else if (mode == "set")
        status = SetValue(argv[3], argv[4]);
    else if (mode == "focus")
        status = TakeFocus(argv[3]);
    else
        status = MoveToDensity(std::atoi(argv[3]));
    std::fflush(stdout);
    CoUninitialize();
    return status;
}
