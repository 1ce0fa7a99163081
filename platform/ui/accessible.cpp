// The accessible tree: what each window is to a person, read from the window table, and the
// requests of assistive technologies, carried out as the user's input would be.

#include "platform/ui/accessible_tree.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// The root is no window: its id lies beyond every slot and generation a window can have.
constexpr AccessibleId kRoot = ~AccessibleId(0);

// A label names the control on its right whose line it shares, when its end lies no further
// than this from the control's start.
constexpr int kLabelGap = 16;

AccessibleId id_of(Window const& w)
{
    WindowState const& s = state(w);
    return AccessibleId(s.generation) << 32 | s.slot;
}

AccessibleWindows* tree()
{
    Application::Impl* a = app_or_null();
    return a ? a->accessible.get() : nullptr;
}

// The tree, while a bridge listens to it.
AccessibleWindows* listened()
{
    AccessibleWindows* t = tree();
    return t && t->observer() ? t : nullptr;
}

bool enabled_up(Window const& w)
{
    for (Window const* p = &w; p; p = p->parent())
        if (!p->enabled())
            return false;
    return true;
}

// Whether the window is in the tree: the application window stands for the program and is
// never on the screen, so it and what lies in it are left out.
bool in_tree(Application::Impl& a, Window const& w)
{
    Window const* top = const_cast<Window&>(w).top_level();
    return top != a.app_window.get() && !state(w).destroyed;
}

Rect offset(Rect r, Point by)
{
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

Rect scaled(Rect r, int s)
{
    return {r.left * s, r.top * s, r.right * s, r.bottom * s};
}

// Where the top-level window's client area starts on the screen, in the screen's pixels.
Point client_origin(Application::Impl& a, Window& top)
{
    WindowState const& s = state(top);
    int const scale = a.display->scale();
    if (s.display_id)
        if (std::optional<Point> on_screen = a.display->client_on_screen(s.display_id))
            return *on_screen;
    Rect const client = top.client_in_window();
    return {(s.rect.left + client.left) * scale, (s.rect.top + client.top) * scale};
}

std::string utf8(std::string_view bytes) { return display_text(bytes); }

}

// ---------------------------------------------------------------------------------------------
// What a window's class says of it: the defaults.

void Window::describe(AccessibleFacts& facts) const
{
    facts.name = text();
    if (is_child()) {
        facts.role = AccessibleRole::Panel;
        return;
    }
    facts.role = (style() & WS_POPUP) ? AccessibleRole::Dialog : AccessibleRole::Frame;
    Application::Impl* a = app_or_null();
    if (a && a->main.get() == this && !a->title.empty())
        facts.name = a->title;   // the main window shows the application's caption
}

bool Window::accessible_set_value(int) { return false; }
bool Window::accessible_set_selection(int, int) { return false; }
bool Window::accessible_action(size_t) { return false; }

// ---------------------------------------------------------------------------------------------
// What a layer above says.

void SetAccessibleName(Window& window, std::string_view name)
{
    AccessibleTraits& t = app().accessible->traits(window);
    if (t.name == name)
        return;
    t.name = std::string(name);
    if (AccessibleWindows* l = listened())
        l->observer()->name_changed(id_of(window));
}

void SetAccessibleDescription(Window& window, std::string_view description)
{
    AccessibleTraits& t = app().accessible->traits(window);
    if (t.description == description)
        return;
    t.description = std::string(description);
    if (AccessibleWindows* l = listened())
        l->observer()->description_changed(id_of(window));
}

void SetAccessibleRole(Window& window, AccessibleRole role)
{
    app().accessible->traits(window).role = role;
}

void SetAccessibleValueReversed(Window& window, bool reversed)
{
    app().accessible->traits(window).value_reversed = reversed;
}

display::AccessibleTree& GetAccessibleTree() { return *app().accessible; }

AccessibleId AccessibleIdOf(Window const& window) { return id_of(window); }

// ---------------------------------------------------------------------------------------------
// The tree.

AccessibleTraits& AccessibleWindows::traits(Window const& w)
{
    WindowState const& s = state(w);
    AccessibleTraits& t = m_traits[s.slot];
    if (t.generation != s.generation) {
        t = AccessibleTraits();
        t.generation = s.generation;
    }
    return t;
}

AccessibleTraits const* AccessibleWindows::find_traits(Window const& w) const
{
    WindowState const& s = state(w);
    auto const it = m_traits.find(s.slot);
    return it != m_traits.end() && it->second.generation == s.generation ? &it->second : nullptr;
}

void AccessibleWindows::forget(Window const& w)
{
    if (find_traits(w))
        m_traits.erase(state(w).slot);
}

Window* AccessibleWindows::window_of(AccessibleId id) const
{
    Application::Impl* a = app_or_null();
    if (!a || id == kRoot || id == display::NoAccessible)
        return nullptr;
    uint32_t const slot = uint32_t(id);
    uint32_t const generation = uint32_t(id >> 32);
    if (slot == 0 || slot >= a->slots.size())
        return nullptr;
    WindowSlot const& place = a->slots[slot];
    if (!place.live || place.generation != generation)
        return nullptr;
    Window* w = place.window.get();
    return in_tree(*a, *w) ? w : nullptr;
}

AccessibleFacts AccessibleWindows::facts_of(Window const& w) const
{
    AccessibleFacts facts;
    w.describe(facts);
    if (AccessibleTraits const* t = find_traits(w)) {
        if (t->role)
            facts.role = *t->role;
        if (!t->name.empty())
            facts.name = t->name;
        if (t->value_reversed && facts.value) {
            display::AccessibleValue& v = *facts.value;
            v.current = v.maximum + v.minimum - v.current;
        }
    }
    return facts;
}

AccessibleRole AccessibleWindows::role_of(Window const& w) const
{
    if (AccessibleTraits const* t = find_traits(w); t && t->role)
        return *t->role;
    AccessibleFacts facts;
    w.describe(facts);
    return facts.role;
}

AccessibleId AccessibleWindows::root() const { return kRoot; }

bool AccessibleWindows::exists(AccessibleId id) const { return id == kRoot || window_of(id); }

AccessibleId AccessibleWindows::parent(AccessibleId id) const
{
    Window* w = window_of(id);
    if (!w)
        return display::NoAccessible;
    Window* p = w->parent();
    return p ? id_of(*p) : kRoot;
}

std::vector<AccessibleId> AccessibleWindows::children(AccessibleId id) const
{
    std::vector<AccessibleId> out;
    Application::Impl* a = app_or_null();
    if (!a)
        return out;
    if (id == kRoot) {
        // The top-level windows that are on the screen, each after its owner.
        for (Window* top : top_level_windows(*a))
            if (in_tree(*a, *top) && top->visible())
                out.push_back(id_of(*top));
        return out;
    }
    if (Window* w = window_of(id))
        for (Window* c : state(*w).children)
            if (!state(*c).destroyed)
                out.push_back(id_of(*c));
    return out;
}

AccessibleRole AccessibleWindows::role(AccessibleId id) const
{
    Window* w = window_of(id);
    return w ? role_of(*w) : AccessibleRole::Application;
}

std::string AccessibleWindows::name(AccessibleId id) const
{
    Application::Impl* a = app_or_null();
    if (id == kRoot) {
        if (a && !a->title.empty())
            return utf8(a->title);
        // A program with no main form (a message box alone) goes by its first window's name.
        std::vector<AccessibleId> const tops = children(kRoot);
        return tops.empty() ? std::string() : name(tops.front());
    }
    Window* w = window_of(id);
    if (!w)
        return {};
    AccessibleFacts const facts = facts_of(*w);
    if (facts.name.empty() && facts.name_by_label)
        for (AccessibleId label : related(id, display::AccessibleRelation::LabelledBy))
            return name(label);
    return utf8(facts.name);
}

std::string AccessibleWindows::description(AccessibleId id) const
{
    Window* w = window_of(id);
    AccessibleTraits const* t = w ? find_traits(*w) : nullptr;
    return t ? utf8(t->description) : std::string();
}

uint32_t AccessibleWindows::states(AccessibleId id) const
{
    Window* w = window_of(id);
    if (!w)
        return 0;
    Application::Impl& a = app();
    AccessibleFacts const facts = facts_of(*w);
    uint32_t bits = facts.states;
    bool const enabled = enabled_up(*w);
    if (enabled)
        bits |= display::StateEnabled;
    if (w->is_child() && w->wants_focus())
        bits |= display::StateFocusable;
    if (a.focus.get() == w)
        bits |= display::StateFocused;
    if (w->visible())
        bits |= display::StateVisible;
    if (w->is_visible() && state(*w->top_level()).display_id)
        bits |= display::StateShowing;
    if (!w->is_child()) {
        if (active.get() == w)
            bits |= display::StateActive;
        Window* owner = w->owner();
        if (owner && owner != a.app_window.get() && !owner->enabled())
            bits |= display::StateModal;   // its owner takes no input while it is there
    }
    return bits;
}

Rect AccessibleWindows::bounds(AccessibleId id) const
{
    Window* w = window_of(id);
    if (!w)
        return {};
    Application::Impl& a = app();
    Window& top = *w->top_level();
    int const scale = a.display->scale();
    // A top-level window is its client area: the window manager draws the frame around it.
    Rect const in_top = w->is_child() ? surface_rect(*w) : Rect::from_size(0, 0, top.client_size().width, top.client_size().height);
    return offset(scaled(in_top, scale), client_origin(a, top));
}

uint32_t AccessibleWindows::display_window(AccessibleId id) const
{
    Window* w = window_of(id);
    return w ? state(*w->top_level()).display_id : display::NoWindow;
}

AccessibleId AccessibleWindows::at_point(Point screen) const
{
    AccessibleId found = display::NoAccessible;
    // The last top-level window listed lies above the others; within one, the deepest child.
    for (AccessibleId top : children(kRoot)) {
        if (!(states(top) & display::StateShowing) || !bounds(top).contains(screen))
            continue;
        found = top;
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (AccessibleId c : children(found))
                if ((states(c) & display::StateShowing) && bounds(c).contains(screen)) {
                    found = c;
                    deeper = true;
                    break;   // the first child is on top
                }
        }
    }
    return found;
}

AccessibleId AccessibleWindows::focus() const
{
    Application::Impl* a = app_or_null();
    Window* f = a ? a->focus.get() : nullptr;
    return f && window_of(id_of(*f)) ? id_of(*f) : display::NoAccessible;
}

std::optional<display::AccessibleValue> AccessibleWindows::value(AccessibleId id) const
{
    Window* w = window_of(id);
    return w ? facts_of(*w).value : std::nullopt;
}

std::optional<display::AccessibleText> AccessibleWindows::text(AccessibleId id) const
{
    Window* w = window_of(id);
    if (!w)
        return std::nullopt;
    std::optional<display::AccessibleText> t = facts_of(*w).text;
    if (t)
        t->text = utf8(t->text);   // one byte, one character: the offsets stand
    return t;
}

namespace {

// The label of a control: the showing static text whose line it shares and that ends just
// before the control starts, the nearest of them.
Window* label_of(AccessibleWindows const& tree, Window& control)
{
    Window* parent = control.parent();
    if (!parent)
        return nullptr;
    Rect const r = control.window_rect();
    Window* best = nullptr;
    int best_gap = INT_MAX;
    for (Window* c : state(*parent).children) {
        if (c == &control || state(*c).destroyed || !c->visible() || c->text().empty())
            continue;
        if (tree.role_of(*c) != AccessibleRole::Label)
            continue;
        Rect const l = c->window_rect();
        int const overlap = std::min(l.bottom, r.bottom) - std::max(l.top, r.top);
        if (overlap * 2 < std::min(l.height(), r.height()))
            continue;                               // not on the control's line
        if ((l.left + l.right) / 2 >= r.left)
            continue;                               // not on its left
        int const gap = std::abs(r.left - l.right);
        if (gap > kLabelGap || gap >= best_gap)
            continue;
        best = c;
        best_gap = gap;
    }
    return best;
}

}

std::vector<AccessibleId> AccessibleWindows::related(AccessibleId id, display::AccessibleRelation relation) const
{
    std::vector<AccessibleId> out;
    Window* w = window_of(id);
    if (!w)
        return out;
    if (relation == display::AccessibleRelation::LabelledBy) {
        if (facts_of(*w).name_by_label)
            if (Window* label = label_of(*this, *w))
                out.push_back(id_of(*label));
        return out;
    }
    if (role_of(*w) != AccessibleRole::Label || !w->parent())
        return out;
    for (Window* c : state(*w->parent()).children)
        if (c != w && !state(*c).destroyed && facts_of(*c).name_by_label && label_of(*this, *c) == w)
            out.push_back(id_of(*c));
    return out;
}

std::vector<std::string> AccessibleWindows::actions(AccessibleId id) const
{
    Window* w = window_of(id);
    return w ? facts_of(*w).actions : std::vector<std::string>();
}

bool AccessibleWindows::set_value(AccessibleId id, double value)
{
    Window* w = window_of(id);
    if (!w || !enabled_up(*w) || !std::isfinite(value))
        return false;
    std::optional<display::AccessibleValue> const v = facts_of(*w).value;
    if (!v)
        return false;
    value = std::clamp(value, v->minimum, v->maximum);
    AccessibleTraits const* t = find_traits(*w);
    if (t && t->value_reversed)
        value = v->maximum + v->minimum - value;
    return w->accessible_set_value(int(std::lround(value)));
}

bool AccessibleWindows::set_selection(AccessibleId id, int start, int end)
{
    Window* w = window_of(id);
    return w && w->accessible_set_selection(start, end);
}

bool AccessibleWindows::do_action(AccessibleId id, size_t index)
{
    Window* w = window_of(id);
    return w && enabled_up(*w) && w->accessible_action(index);
}

bool AccessibleWindows::grab_focus(AccessibleId id)
{
    Window* w = window_of(id);
    if (!w || !w->is_child() || !w->wants_focus())
        return false;
    SetFocus(w);
    return GetFocus() == w;
}

// ---------------------------------------------------------------------------------------------
// The changes.

AccessibleTextChange::AccessibleTextChange(Window& w) : m_window(w)
{
    if (listened())
        m_old = w.text();
}

AccessibleTextChange::~AccessibleTextChange()
{
    AccessibleWindows* l = listened();
    if (!l || !m_old || *m_old == m_window.text() || !state(m_window).created)
        return;
    AccessibleId const id = id_of(m_window);
    if (l->role_of(m_window) == AccessibleRole::Text)
        l->observer()->text_changed(id, utf8(*m_old));
    else
        l->observer()->name_changed(id);
}

void AccessibleFocusMoved(Window* focused)
{
    if (AccessibleWindows* l = listened())
        l->observer()->focus_changed(l->focus() == display::NoAccessible || !focused ? display::NoAccessible
                                                                                       : id_of(*focused));
}

void AccessibleSelectionMoved(Window& w, bool selection_changed)
{
    AccessibleWindows* l = listened();
    if (!l || !state(w).created)
        return;
    std::optional<display::AccessibleText> const t = l->text(id_of(w));
    if (!t)
        return;
    l->observer()->caret_moved(id_of(w), t->caret);
    if (selection_changed)
        l->observer()->selection_changed(id_of(w));
}

void AccessibleValueChanged(Window& w)
{
    if (AccessibleWindows* l = listened(); l && state(w).created)
        l->observer()->value_changed(id_of(w));
}

void AccessibleStyleChanged(Window& w, uint32_t old_style)
{
    AccessibleWindows* l = listened();
    if (!l || !state(w).created)
        return;
    uint32_t const changed = old_style ^ w.style();
    AccessibleId const id = id_of(w);
    if (changed & WS_DISABLED)
        l->observer()->state_changed(id, display::StateEnabled, w.enabled());
    if (changed & WS_VISIBLE) {
        if (w.visible())
            l->observer()->added(id);
        else
            l->observer()->removed(id);
    }
}

void AccessibleCreated(Window& w)
{
    AccessibleWindows* l = listened();
    if (l && w.visible() && l->exists(id_of(w)))
        l->observer()->added(id_of(w));
}

void AccessibleDestroying(Window& w)
{
    AccessibleWindows* t = tree();
    if (!t)
        return;
    if (t->observer() && t->exists(id_of(w)) && w.visible())
        t->observer()->removed(id_of(w));
    t->forget(w);
}

void AccessibleActivated(Window& top, bool active)
{
    AccessibleWindows* t = tree();
    if (!t)
        return;
    if (active)
        t->active = &top;
    else if (t->active.get() == &top)
        t->active = nullptr;
    if (t->observer() && t->exists(id_of(top)))
        t->observer()->activated(id_of(top), active);
}

}
