/*
 * Keeps the window tree: class registration, creation and destruction, geometry, frames, and the
 * routes by which messages and input reach a window. The application's slot table owns the
 * windows; parent, owner and child links are bare pointers, while a WindowRef finds its window by
 * slot and generation. Destruction goes in steps: WM_DESTROY while the tree still stands, then
 * marking the slots dead, and freeing the memory in a later call to free_destroyed_windows.
 * Changes of style or position store the new value, and reshape marks what must be painted again
 * in the top-level window's surface.
 */
#include "platform/ui/window.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/internal.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace ui {

namespace {

// Folds only A to Z, whatever the locale; bytes of other letters pass unchanged, so names that
// differ in the case of an accented letter stay different.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::map<std::string, WindowClass>& class_registry()
{
    // Built at the first call, so a class can be registered during static initialisation of
    // another source file. The null factory makes CreateWindowEx build a plain Window.
    static std::map<std::string, WindowClass> registry = [] {
        std::map<std::string, WindowClass> r;
        r.emplace("window", WindowClass{"window", 0, nullptr});
        return r;
    }();
    return registry;
}

// Whether w is root or lies among its children, however deep.
bool in_tree(Window const* root, Window const* w)
{
    // Climbs parent links only, so an owned window does not count as part of its owner's tree. A
    // null w, such as no focus, gives false.
    for (; w; w = state(*w).parent)
        if (w == root)
            return true;
    return false;
}

// The list of the tree that holds the window: its parent's children, its owner's owned windows,
// or the application's top-level windows.
std::vector<Window*>& list_of(Application::Impl& a, WindowState const& s)
{
    if (s.parent)
        return state(*s.parent).children;
    if (s.owner)
        return state(*s.owner).owned;
    return a.top_levels;
}

// A generation is never given twice, in any application: a reference to a window that is gone
// never finds another in its slot.
uint32_t new_generation()
{
    // Counts up before answering, so the first generation is 1 and the 0 of an empty WindowRef
    // matches no window.
    static uint32_t last = 0;
    return ++last;
}

// Puts a new window into the table and gives it its name there.
Window* enter(Application::Impl& a, std::unique_ptr<Window> made)
{
    uint32_t slot = 0;
    // Freed slots are used again before the table grows. Index 0 means no window to a WindowRef,
    // so the table must already hold an entry there before the first window enters.
    if (!a.free_slots.empty()) {
        slot = a.free_slots.back();
        a.free_slots.pop_back();
    } else {
        slot = uint32_t(a.slots.size());
        a.slots.emplace_back();
    }
    Window* w = made.get();
    WindowSlot& place = a.slots[slot];
    // The new generation is what separates this window from earlier ones in the slot: a reference
    // holding slot 3, generation 7 reads null once slot 3 holds generation 9.
    place = {std::move(made), new_generation(), true};
    state(*w).slot = slot;
    state(*w).generation = place.generation;
    return w;
}

// Tells the window first and then what lies below it, children before owned windows, so a handler
// still finds its whole subtree in place.
void send_destroy(Window& w)
{
    w.send(WM_DESTROY);
    WindowState& s = state(w);
    // Copies: a handler may destroy further windows while this runs.
    std::vector<Window*> below = s.children;
    below.insert(below.end(), s.owned.begin(), s.owned.end());
    // A handler may have destroyed one of the copied windows meanwhile. IsWindow is asked first
    // because it compares addresses without reading the window.
    for (Window* c : below)
        if (IsWindow(c) && !state(*c).destroying)
            send_destroy(*c);
}

// From here on the window and all it holds are gone for every reference.
void mark_destroyed(Application::Impl& a, Window& w)
{
    WindowState& s = state(w);
    s.destroyed = true;
    // The slot must be dead before the two erasures below: they recognise this window's timers and
    // posted messages by their references now reading null.
    a.slots[s.slot].live = false;
    std::erase_if(a.timers, [&](Timer const& t) { return !t.window; });
    std::erase_if(a.queue, [&](PostedMessage const& m) { return !m.window; });
    if (!s.parent)
        close_display(w);
    // Only flags change in the windows below; they stay in their lists, as the whole subtree goes
    // together and DestroyWindow unlinks just its root.
    for (Window* c : s.children)
        mark_destroyed(a, *c);
    for (Window* o : s.owned)
        mark_destroyed(a, *o);
}

// After a change of position, size, frame or visibility: what the window covered and covers
// now is painted again.
void reshape(Window& w, Rect old_surface_rect)
{
    WindowState& s = state(w);
    // A top-level window has its own pixels, sized to the client area. A new size means a new
    // bitmap with nothing of the old picture, so all of it is marked dirty and the whole client
    // invalidated.
    if (!s.parent) {
        Size const size = w.client_size();
        if (s.surface.size() != size) {
            s.surface = gfx::Bitmap(size.width, size.height);
            s.surface_dirty = Region(s.surface.bounds());
        }
        invalidate_area(w, w.client_rect(), true);
        sync_display(w);
        return;
    }
    Window& p = *s.parent;
    // The old rectangle comes in the top-level window's coordinates, but the parent is invalidated
    // in its own. With the parent's client at (10, 20), an old left top of (30, 50) becomes (20,
    // 30). The new rectangle is already in the parent's coordinates.
    Point const origin = p.client_to_top_level({0, 0});
    invalidate_area(p, old_surface_rect.offset(-origin.x, -origin.y), true);
    invalidate_area(p, s.rect, true);
}

}

bool RegisterClass(WindowClass cls)
{
    if (cls.name.empty())
        return false;
    auto& registry = class_registry();
    std::string key = lower(cls.name);
    // Looked up before the insertion, which moves the key away and would make every name look
    // known.
    bool const fresh = registry.find(key) == registry.end();
    // Replacing assigns into the existing entry, so a pointer FindClass gave earlier stays valid
    // but now shows the new class. Windows already made keep the values they copied.
    registry.insert_or_assign(std::move(key), std::move(cls));
    return fresh;
}

WindowClass const* FindClass(std::string_view name)
{
    auto& registry = class_registry();
    auto it = registry.find(lower(name));
    // The pointer stays good while other classes are added, since map entries do not move and none
    // is removed here.
    return it == registry.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------------

Window::Window()
    : m(std::make_unique<WindowState>())
{
}

Window::~Window() = default;

std::string const& Window::class_name() const { return m->class_name; }
int Window::id() const { return m->id; }
Window* Window::parent() const { return m->parent; }
Window* Window::owner() const { return m->owner; }
void Window::destroy() { DestroyWindow(this); }

Window* Window::top_level()
{
    Window* w = this;
    while (state(*w).parent)
        w = state(*w).parent;
    return w;
}

// Answers a copy, so a caller can create or destroy children while walking the list.
std::vector<Window*> Window::children() const { return m->children; }

uint32_t Window::style() const { return m->style; }
uint32_t Window::ex_style() const { return m->ex_style; }

void Window::set_style(uint32_t style)
{
    uint32_t const old = m->style;
    if (old == style)
        return;
    // A child stays a child and a top-level window stays one.
    style = (style & ~WS_CHILD) | (old & WS_CHILD);
    // Taken before the style changes, because reshape needs the area the window covered until now.
    Rect const before = surface_rect(*this);
    m->style = style;
    send(WM_STYLECHANGED, WPARAM(GWL_STYLE), 0);
    // A window that can no longer take input gives up the focus and the capture, with its
    // children; the windows it owns keep theirs (a modal box over its disabled owner).
    if ((!enabled() || !visible()) && in_tree(this, GetFocus()))
        SetFocus(nullptr);
    if ((!enabled() || !visible()) && in_tree(this, GetCapture()))
        ReleaseCapture();
    // The exclusive or leaves the bits that changed, so WM_ENABLE, and below it WM_SHOWWINDOW, go
    // out only when their own bit flipped.
    if ((old ^ style) & WS_DISABLED)
        send(WM_ENABLE, enabled() ? 1 : 0);
    if ((old ^ style) & WS_VISIBLE)
        send(WM_SHOWWINDOW, visible() ? 1 : 0);
    reshape(*this, before);
}

void Window::set_ex_style(uint32_t ex_style)
{
    if (m->ex_style == ex_style)
        return;
    Rect const before = surface_rect(*this);
    m->ex_style = ex_style;
    send(WM_STYLECHANGED, WPARAM(intptr_t(GWL_EXSTYLE)), 0);
    reshape(*this, before);
    // Edges take their room from the client area while the window rectangle stays. Adding
    // WS_EX_CLIENTEDGE turns a client of 100 by 50 into 96 by 46, and the window hears of it here.
    send(WM_SIZE, 0, MAKELPARAM(uint16_t(client_size().width), uint16_t(client_size().height)));
}

Rect Window::window_rect() const { return m->rect; }

Rect Window::client_in_window() const
{
    FrameInsets const f = GetFrameInsets(m->style, m->ex_style);
    Rect r{f.left, f.top, m->rect.width() - f.right, m->rect.height() - f.bottom};
    // A window smaller than its frame gets an empty client area instead of a negative one: 3 wide
    // with insets of 2 gives left 2 and right 1, and right is raised to 2.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

Rect Window::client_rect() const
{
    Rect const c = client_in_window();
    return {0, 0, c.width(), c.height()};
}

Size Window::client_size() const
{
    Rect const c = client_in_window();
    return {c.width(), c.height()};
}

void Window::set_window_pos(Rect rect)
{
    // An inverted rectangle collapses to zero width or height at its left top corner, so sizes are
    // never negative.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    if (rect == m->rect)
        return;
    Rect const before = surface_rect(*this);
    bool const moved = rect.left != m->rect.left || rect.top != m->rect.top;
    bool const sized = rect.width() != m->rect.width() || rect.height() != m->rect.height();
    m->rect = rect;
    // The rectangle is stored and the repaint marked before any message goes out, so handlers of
    // WM_MOVE and WM_SIZE see the new geometry.
    reshape(*this, before);
    // Each coordinate travels in 16 bits, so -5 goes as 0xFFFB and the receiver must read it back
    // as signed.
    if (moved)
        send(WM_MOVE, 0, MAKELPARAM(uint16_t(rect.left), uint16_t(rect.top)));
    // The client size is read now rather than before WM_MOVE, so it is current even if that
    // handler resized the window again.
    if (sized)
        send(WM_SIZE, 0, MAKELPARAM(uint16_t(client_size().width), uint16_t(client_size().height)));
}

Point Window::client_to_top_level(Point p) const
{
    Window const* w = this;
    // Each step adds the child's position and its frame. A child at (10, 20) with insets of 2 maps
    // its (0, 0) to (12, 22) in the parent's client. The top-level window's own frame is left out,
    // as the result is in its client coordinates.
    while (state(*w).parent) {
        Rect const c = w->client_in_window();
        p.x += state(*w).rect.left + c.left;
        p.y += state(*w).rect.top + c.top;
        w = state(*w).parent;
    }
    return p;
}

std::string const& Window::text() const { return m->text; }

void Window::set_text(std::string_view text)
{
    // The message carries a C string, and a string_view need not end in a null. The copy also
    // keeps the characters apart from the stored text, which the handler may replace while reading
    // them.
    std::string const copy(text);
    send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

bool Window::is_visible() const
{
    for (Window const* w = this; w; w = state(*w).parent)
        if (!w->visible())
            return false;
    return true;
}

void Window::show(bool visible)
{
    set_style(visible ? m->style | WS_VISIBLE : m->style & ~WS_VISIBLE);
}

void Window::enable(bool enabled)
{
    set_style(enabled ? m->style & ~WS_DISABLED : m->style | WS_DISABLED);
    invalidate();
}

COLORREF Window::background() const { return m->background; }

COLORREF Window::background_resolved() const
{
    // CLR_INVALID marks a background that erases nothing, so it is passed on without being
    // resolved as a colour.
    return m->background == CLR_INVALID ? CLR_INVALID : gfx::ResolveColor(m->background);
}

void Window::set_background(COLORREF colour)
{
    if (m->background == colour)
        return;
    m->background = colour;
    invalidate();
}

std::shared_ptr<gfx::Font const> const& Window::font() const { return m->font; }

void Window::set_font(std::shared_ptr<gfx::Font const> font, bool redraw)
{
    // Stored before the message, so the window shares ownership of the font whose bare pointer
    // WM_SETFONT carries. A null font sends 0.
    m->font = std::move(font);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(m->font.get()), redraw ? 1 : 0);
}

Cursor Window::cursor() const { return m->cursor; }

void Window::set_cursor(Cursor cursor)
{
    m->cursor = cursor;
    Application::Impl* a = app_or_null();
    // The display has one cursor, so it changes at once only if the mouse is over this window;
    // otherwise the value is just kept.
    if (a && a->mouse.hover.get() == this)
        a->display->set_cursor(cursor);
}

bool Window::double_buffered() const { return m->double_buffered; }
void Window::set_double_buffered(bool on) { m->double_buffered = on; }
bool Window::keyboard_navigation() const { return m->keyboard_navigation; }
void Window::set_keyboard_navigation(bool on) { m->keyboard_navigation = on; }

void Window::invalidate() { invalidate(client_rect()); }
void Window::invalidate(Rect rect) { invalidate_area(*this, rect, false); }
bool Window::needs_paint() const { return !m->invalid.empty() || m->frame_dirty; }

gfx::Dc Window::dc()
{
    Window* top = top_level();
    WindowState& t = state(*top);
    Point const origin = client_to_top_level({0, 0});
    // The clip stays empty for a window hidden itself or through a parent, so drawing leaves no
    // mark. Otherwise each parent's client cuts it: a client reaching to 100 inside one ending at
    // 80 is clipped at 80.
    Rect clip;
    if (is_visible()) {
        clip = surface_client(*this);
        for (Window* p = m->parent; p; p = state(*p).parent)
            clip = clip.intersect(surface_client(*p));
        clip = clip.intersect(t.surface.bounds());
    }
    // Marked dirty in advance, as the drawing happens after this returns and the caller reports
    // nothing back.
    t.surface_dirty.cover(clip);
    return gfx::Dc(t.surface, origin, clip);
}

LRESULT Window::send(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // A destroyed window stays in memory for a while, and calls may still arrive from code further
    // up the stack; they get 0 and reach no handler.
    if (m->destroyed)
        return 0;
    if (m->listener)
        if (std::optional<LRESULT> answer = m->listener->message(*this, msg, wparam, lparam))
            return *answer;
    return wnd_proc(msg, wparam, lparam);
}

WindowListener* Window::listener() const { return m->listener; }
void Window::set_listener(WindowListener* listener) { m->listener = listener; }

void Window::mouse_input(MouseEvent const& e)
{
    if (m->destroyed)
        return;
    on_mouse(e);
    // Read only after on_mouse, which may have destroyed the window or changed its listener.
    WindowListener* const l = m->destroyed ? nullptr : m->listener;
    if (!l)
        return;
    switch (e.action) {
    case MouseAction::Down: l->mouse_down(*this, e); break;
    case MouseAction::Up: l->mouse_up(*this, e); break;
    case MouseAction::Move: l->mouse_move(*this, e); break;
    case MouseAction::DoubleClick: l->double_click(*this, e); break;
    case MouseAction::Wheel: l->mouse_wheel(*this, e); break;
    }
}

void Window::key_input(KeyEvent const& e)
{
    if (m->destroyed)
        return;
    if (m->listener)
        m->listener->key(*this, e);
    // The listener may have destroyed the window. Its state can still be read, as the memory is
    // not freed by DestroyWindow, but its own handler must no longer run.
    if (m->destroyed)
        return;
    on_key(e);
    // Alt+F4 asks the top-level window to close.
    if (e.down && e.vk == VK_F4 && (e.modifiers & display::ModAlt) && !m->destroyed)
        top_level()->send(WM_SYSCOMMAND, SC_CLOSE);
}

void Window::char_input(uint32_t code_point)
{
    if (m->destroyed)
        return;
    if (m->listener)
        m->listener->character(*this, code_point);
    if (!m->destroyed)
        on_char(code_point);
}

void Window::post(UINT msg, WPARAM wparam, LPARAM lparam) { PostMessageA(this, msg, wparam, lparam); }

bool Window::has_focus() const { return GetFocus() == this; }
void Window::focus() { SetFocus(this); }

bool Window::wants_focus() const { return (m->style & WS_TABSTOP) != 0; }
bool Window::wants_double_clicks() const { return (m->class_style & CS_DBLCLKS) != 0; }
bool Window::transparent_to_mouse() const { return false; }

LRESULT Window::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) { return def_window_proc(msg, wparam, lparam); }

bool Window::on_erase_background(gfx::Dc& dc)
{
    COLORREF const colour = background_resolved();
    // Answers false to say that nothing was filled.
    if (colour == CLR_INVALID)
        return false;
    dc.fill_rect(client_rect(), colour);
    return true;
}

void Window::on_nc_paint(gfx::Dc& dc) { draw_frame(*this, dc); }

bool Window::on_close()
{
    DestroyWindow(this);
    return true;
}

void Window::paint_client(gfx::Dc& dc)
{
    if (!m->listener || !m->listener->paint(*this, dc))
        on_paint(dc);
}

// ---------------------------------------------------------------------------------------------

Window* CreateWindowEx(uint32_t ex_style, std::string_view class_name, std::string_view text, uint32_t style,
                       Rect rect, Window* parent, int id)
{
    Application::Impl& a = app();
    WindowClass const* cls = FindClass(class_name);
    if (!cls)
        throw WindowError("CreateWindowEx: the window class \"" + std::string(class_name) + "\" is not registered");
    // WS_CHILD decides what the parent argument means: for a child a parent that must exist, for
    // any other window an owner that may be null.
    bool const child = (style & WS_CHILD) != 0;
    if (child && !IsWindow(parent))
        throw WindowError("CreateWindowEx: a child window of class \"" + cls->name + "\" needs a parent window");
    if (parent && !IsWindow(parent))
        throw WindowError("CreateWindowEx: the owner of a \"" + cls->name + "\" window is not a window");
    std::unique_ptr<Window> made = cls->factory ? cls->factory() : std::make_unique<Window>();
    if (!made)
        throw WindowError("CreateWindowEx: the class \"" + cls->name + "\" made no window");

    Window* w = made.get();
    WindowState& s = state(*w);
    // The class values are copied into the window, so registering the class again later changes
    // only windows made after that.
    s.class_name = cls->name;
    s.class_style = cls->style;
    s.cursor = cls->cursor;
    s.background = cls->background;
    s.style = style;
    s.ex_style = ex_style;
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    s.rect = rect;
    s.text = std::string(text);
    s.id = id;
    // A control may be named as the owner; the top-level window it lies in is what gets recorded.
    if (child)
        s.parent = parent;
    else if (parent)
        s.owner = parent->top_level();
    // Entered and linked before WM_CREATE, so that handlers can already refer to the window, and
    // so that DestroyWindow recognises it if creation is refused below.
    enter(a, std::move(made));
    list_of(a, s).push_back(w);
    if (!child) {
        Size const size = w->client_size();
        s.surface = gfx::Bitmap(size.width, size.height);
        // A pop-up (a message box, say) is never the main window: it may come before it.
        if (!a.main.get() && !a.main_chosen && !a.making_app_window && !(style & WS_POPUP))
            a.main = w;
    }

    if (w->send(WM_CREATE) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    s.created = true;
    if (w->visible())
        reshape(*w, surface_rect(*w));
    return w;
}

void DestroyWindow(Window* w)
{
    // Destroying again from inside WM_DESTROY does nothing.
    if (!IsWindow(w) || state(*w).destroying)
        return;
    Application::Impl& a = app();
    WindowState& s = state(*w);
    s.destroying = true;
    // Asked now, because mark_destroyed makes the reference to the main window read null.
    bool const was_main = a.main.get() == w;
    // The order matters: handlers run while references still work, then the subtree goes dead at
    // once, and only then is the window unlinked. Its state stays readable to the end, as nothing
    // is freed here.
    send_destroy(*w);
    mark_destroyed(a, *w);
    std::erase(list_of(a, s), w);
    // Uncovers what lay beneath the child, in the parent's client coordinates.
    if (s.parent && w->visible())
        invalidate_area(*s.parent, s.rect, true);
    if (was_main)
        a.terminated = true;
}

bool IsWindow(Window const* w)
{
    Application::Impl* a = app_or_null();
    // A later window may get a freed one's address and pass this test, so a pointer kept for
    // longer belongs in a WindowRef.
    if (!w || !a)
        return false;
    // By address, through the table: a pointer may name a window already freed.
    for (WindowSlot const& slot : a->slots)
        if (slot.live && slot.window.get() == w)
            return true;
    return false;
}

void free_destroyed_windows(Application::Impl& a)
{
    // A paint may still be using a destroyed window further up the stack, so everything waits for
    // a later call.
    if (a.paints_under_way > 0)
        return;
    for (uint32_t i = 1; i < a.slots.size(); ++i) {
        WindowSlot& slot = a.slots[i];
        // Slots already emptied are skipped; entering one twice in the free list would hand the
        // same slot to two windows.
        if (slot.live || !slot.window)
            continue;
        slot.window.reset();
        a.free_slots.push_back(i);
    }
}

WindowRef::WindowRef(Window* window)
{
    if (!window)
        return;
    // Reads the window itself, so the pointer must not be to freed memory. A window destroyed but
    // not yet freed gives a reference that reads null.
    m_slot = state(*window).slot;
    m_generation = state(*window).generation;
}

Window* WindowRef::get() const
{
    Application::Impl* a = app_or_null();
    // The slot may lie past the end when the reference outlived its application and a newer one
    // has a shorter table.
    if (!a || m_slot == 0 || m_slot >= a->slots.size())
        return nullptr;
    WindowSlot const& slot = a->slots[m_slot];
    return slot.live && slot.generation == m_generation ? slot.window.get() : nullptr;
}

FrameInsets GetFrameInsets(uint32_t style, uint32_t ex_style)
{
    // Adds up the widths that draw_frame paints, so the two must change together. WS_BORDER with
    // WS_EX_CLIENTEDGE gives 1 + 2 = 3 on every side.
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = kSizingFrame;
    else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
        edge = kDialogFrame;
    // A plain border of its own: in WS_CAPTION the border bit belongs to the dialog frame.
    if ((style & WS_BORDER) && !(style & (WS_DLGFRAME | WS_THICKFRAME)))
        edge += 1;
    if (ex_style & WS_EX_CLIENTEDGE)
        edge += 2;
    if (ex_style & WS_EX_STATICEDGE)
        edge += 1;
    // WS_CAPTION is made of two bits, so both are compared; a plain border or dialog frame alone
    // has no caption.
    int const caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return {edge, edge + caption, edge, edge};
}

Rect AdjustWindowRectEx(Rect client, uint32_t style, uint32_t ex_style)
{
    FrameInsets const f = GetFrameInsets(style, ex_style);
    // The reverse of client_in_window: a client of 100 by 50 at (0, 0) with insets of 2 gives (-2,
    // -2, 102, 52), a window of 104 by 54.
    return {client.left - f.left, client.top - f.top, client.right + f.right, client.bottom + f.bottom};
}

void draw_frame(Window& w, gfx::Dc& dc)
{
    uint32_t const style = w.style();
    uint32_t const ex = w.ex_style();
    // Starts from the whole window in its own coordinates; each part drawn shrinks r to what is
    // left inside it.
    Rect r{0, 0, w.window_rect().width(), w.window_rect().height()};
    // From the outside in: the dialog or sizing frame, the caption, the client edge, the
    // static edge, the plain border.
    if (style & WS_THICKFRAME) {
        r = dc.draw_edge(r, gfx::EDGE_RAISED);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
    } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        r = dc.draw_edge(r, gfx::EDGE_RAISED);
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r = r.inset(1);
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // Eighteen rows of caption and one of face colour make 19, which must agree with the
        // kCaptionHeight that GetFrameInsets reserves, or the caption and the client area would
        // overlap or leave a gap.
        dc.fill_rect({r.left, r.top, r.right, r.top + 18}, gfx::GetSysColor(gfx::COLOR_ACTIVECAPTION));
        dc.fill_rect({r.left, r.top + 18, r.right, r.top + 19}, gfx::GetSysColor(gfx::COLOR_3DFACE));
        r.top += 19;
    }
    if (ex & WS_EX_CLIENTEDGE)
        r = dc.draw_edge(r, gfx::EDGE_SUNKEN);
    if (ex & WS_EX_STATICEDGE)
        r = dc.draw_edge(r, gfx::BDR_SUNKENOUTER);
    // The same test as in GetFrameInsets, so the line is drawn exactly when a pixel was set aside
    // for it.
    if ((style & WS_BORDER) && !(style & (WS_DLGFRAME | WS_THICKFRAME)))
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_WINDOWFRAME));
}

LRESULT SendMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Null or an already destroyed window answers 0 without being touched.
    return IsWindow(window) ? window->send(msg, wparam, lparam) : 0;
}

bool PostMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    Application::Impl* a = app_or_null();
    if (!a || !IsWindow(window))
        return false;
    // The parameters wait in the queue as bare values, so whatever they point to must live until
    // delivery. If the window is destroyed first, mark_destroyed drops the message.
    a->queue.push_back({window, msg, wparam, lparam});
    return true;
}

UINT RegisterWindowMessage(std::string_view name)
{
    static std::map<std::string, UINT> registered;
    if (name.empty())
        return 0;
    std::string key = lower(name);
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    // Names are never removed, so the count gives the next free number: 0xC000 for the first name,
    // 0xC001 for the second. After 16384 names the range is full and new ones get 0.
    UINT const id = UINT(0xC000 + registered.size());
    if (id > 0xFFFF)
        return 0;
    registered.emplace(std::move(key), id);
    return id;
}

}
