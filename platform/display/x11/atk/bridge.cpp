// The bridge: the module's entry point, the default main context served beside the X
// connection (its descriptors in the display's one wait, no timer of its own), and the tree's
// changes sent on as ATK's signals, which ATK's bridge turns into AT-SPI's events.

#include "platform/display/x11/atk/bridge.h"

#include <atk-bridge.h>

#include <memory>

namespace display::x11::atk {

// Undoes start and serve_tree in reverse: the tree stops calling this observer before ATK's bridge
// is shut down, and the objects' references go only after that. Also runs on a half-started
// bridge, when start fails, so each step first looks whether there is anything to undo.
Bridge::~Bridge()
{
    set_tree(nullptr);
    if (m_serving)
        atk_bridge_adaptor_cleanup();
    ForgetBridge();
    for (auto& [id, object] : m_objects)
        g_object_unref(object);
    if (m_root)
        g_object_unref(m_root);
    if (m_context)
        g_main_context_release(m_context);
}

bool Bridge::start(std::string& why)
{
    if (!m_status.connect(why))
        return false;
    m_context = g_main_context_default();
    // The context must be owned by this thread for as long as prepare, check and serve run it. On
    // failure m_context goes back to null, so that the destructor does not release what was never
    // acquired.
    if (!g_main_context_acquire(m_context)) {
        m_context = nullptr;
        why = "GLib's main context belongs to another thread";
        return false;
    }
    // A start with nobody listening still succeeds: the module stays open, and the watch turns the
    // serving on later.
    m_status.watch(&Bridge::status_changed, this);
    if (m_status.enabled())
        serve_tree();
    return true;
}

// Follows the answer in one direction only: off to on starts the serving, while a later off leaves
// ATK's bridge running.
void Bridge::status_changed(void* self)
{
    auto* bridge = static_cast<Bridge*>(self);
    if (!bridge->m_serving && bridge->m_status.enabled())
        bridge->serve_tree();
}

void Bridge::serve_tree()
{
    if (m_serving || !m_tree)
        return;
    // The hooks go in before the adaptor starts, since it asks ATK for the root object while it
    // initialises.
    InstallUtil(*this);
    // On failure m_serving stays false, so the next status change or new tree tries again.
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0)
        return;
    m_serving = true;
    m_tree->set_observer(this);
}

void Bridge::set_tree(AccessibleTree* tree)
{
    if (m_tree == tree)
        return;
    if (m_tree)
        m_tree->set_observer(nullptr);
    m_tree = tree;
    // While ATK's bridge already runs, a new tree needs only the observer; otherwise the session
    // bus is asked again, and only if there is a tree to serve.
    if (m_tree && m_serving)
        m_tree->set_observer(this);
    else if (m_tree && m_status.enabled())
        serve_tree();
}

// ---------------------------------------------------------------------------------------------
// The main context, one iteration split around the display's wait.

std::optional<uint32_t> Bridge::prepare(std::vector<pollfd>& fds)
{
    // GLib wants prepare, query, poll, check and dispatch in this order; the display's wait is the
    // poll between this method and check.
    g_main_context_prepare(m_context, &m_priority);
    gint timeout = -1;
    // Eight is a first guess. With 11 descriptors the first query answers 11, the vector grows to
    // 11 and the second query fills it; with 3 it shrinks to 3 and the loop ends at once.
    m_fds.resize(8);
    for (;;) {
        gint const n = g_main_context_query(m_context, m_priority, &timeout, m_fds.data(), gint(m_fds.size()));
        bool const fits = size_t(n) <= m_fds.size();
        m_fds.resize(size_t(n));
        if (fits)
            break;
    }
    for (GPollFD const& fd : m_fds)
        fds.push_back({fd.fd, short(fd.events), 0});
    // GLib's negative timeout means no limit, which the display's wait writes as nullopt.
    return timeout < 0 ? std::nullopt : std::optional<uint32_t>(uint32_t(timeout));
}

bool Bridge::check(std::span<pollfd const> fds)
{
    // The span has to begin with the entries prepare added, in the same order, as results are
    // matched to m_fds by index.
    for (size_t i = 0; i < m_fds.size() && i < fds.size(); ++i)
        m_fds[i].revents = gushort(fds[i].revents);
    return g_main_context_check(m_context, m_priority, m_fds.data(), gint(m_fds.size()));
}

void Bridge::serve()
{
    g_main_context_dispatch(m_context);
}

// ---------------------------------------------------------------------------------------------
// The objects.

AtkObject* Bridge::root()
{
    // The root is kept in m_root and never in m_objects, so it is released on its own in the
    // destructor.
    if (!m_root && m_tree)
        m_root = NewObject(*this, m_tree->root());
    return m_root;
}

AtkObject* Bridge::existing(AccessibleId id) const
{
    // Looks up without making anything, for callers that have nothing to say about an object
    // nobody has seen.
    if (m_tree && id == m_tree->root())
        return m_root;
    auto const it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

AtkObject* Bridge::object(AccessibleId id)
{
    if (!m_tree || id == NoAccessible)
        return nullptr;
    if (id == m_tree->root())
        return root();
    if (AtkObject* o = existing(id))
        return o;
    // The map keeps the reference NewObject gives, and callers borrow it. A null is not stored, so
    // an id that exists later is tried again.
    AtkObject* made = NewObject(*this, id);
    if (made)
        m_objects.emplace(id, made);
    return made;
}

// ---------------------------------------------------------------------------------------------
// The tree's changes.

void Bridge::focus_changed(AccessibleId focused)
{
    // The old object loses the state before the new one gains it. After removed has cleared
    // m_focused there is no old object to tell.
    if (AtkObject* old = existing(m_focused))
        atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
    m_focused = focused;
    AtkObject* now = object(focused);
    if (!now)
        return;
    atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(now);   // the bridge's "focus:" event
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void Bridge::name_changed(AccessibleId id)
{
    if (AtkObject* o = object(id))
        g_object_notify(G_OBJECT(o), "accessible-name");
}

void Bridge::description_changed(AccessibleId id)
{
    if (AtkObject* o = object(id))
        g_object_notify(G_OBJECT(o), "accessible-description");
}

void Bridge::text_changed(AccessibleId id, std::string const& old_text)
{
    AtkObject* o = object(id);
    // Read without a check of m_tree: the tree itself makes these calls, and it has this observer
    // only while it is m_tree.
    std::optional<AccessibleText> const now = m_tree->text(id);
    if (!o || !now)
        return;
    // The whole old text goes and the whole new one comes, as a program's WM_SETTEXT does.
    if (glong const gone = g_utf8_strlen(old_text.c_str(), -1); gone > 0)
        g_signal_emit_by_name(o, "text-remove", 0, gint(gone), old_text.c_str());
    // Lengths count characters, not bytes. From "abc" to "de" the signals are a removal of 3 at 0,
    // then an insertion of 2 at 0; an empty side sends nothing.
    if (glong const came = g_utf8_strlen(now->text.c_str(), -1); came > 0)
        g_signal_emit_by_name(o, "text-insert", 0, gint(came), now->text.c_str());
}

void Bridge::caret_moved(AccessibleId id, int caret)
{
    if (AtkObject* o = object(id))
        g_signal_emit_by_name(o, "text-caret-moved", gint(caret));
}

void Bridge::selection_changed(AccessibleId id)
{
    if (AtkObject* o = object(id))
        g_signal_emit_by_name(o, "text-selection-changed");
}

void Bridge::value_changed(AccessibleId id)
{
    if (AtkObject* o = object(id))
        g_object_notify(G_OBJECT(o), "accessible-value");
}

void Bridge::state_changed(AccessibleId id, AccessibleState state, bool on)
{
    AtkObject* o = object(id);
    if (!o)
        return;
    // ATK splits the one enabled bit into two states, as kStates does in objects.cpp, so both must
    // change together. Other states are not passed on from here.
    if (state == StateEnabled) {
        atk_object_notify_state_change(o, ATK_STATE_ENABLED, on);
        atk_object_notify_state_change(o, ATK_STATE_SENSITIVE, on);
    }
}

void Bridge::added(AccessibleId id)
{
    AtkObject* o = object(id);
    AtkObject* parent = o ? object(m_tree->parent(id)) : nullptr;
    if (!parent)
        return;
    std::vector<AccessibleId> const siblings = m_tree->children(m_tree->parent(id));
    // The child's place among its siblings, or their count if the parent does not list it.
    gint index = 0;
    while (size_t(index) < siblings.size() && siblings[size_t(index)] != id)
        ++index;
    g_signal_emit_by_name(parent, "children-changed::add", index, o);
    if (parent == m_root)
        g_signal_emit_by_name(o, "create");   // a new top-level window: a box that appears
}

void Bridge::removed(AccessibleId id)
{
    AtkObject* o = existing(id);
    if (!o)
        return;
    if (AtkObject* parent = existing(m_tree->parent(id))) {
        // Asked before the object is cut off below: without its bridge it would answer -1.
        gint const index = atk_object_get_index_in_parent(o);
        if (parent == m_root)
            g_signal_emit_by_name(o, "destroy");
        g_signal_emit_by_name(parent, "children-changed::remove", index, o);
    }
    atk_object_notify_state_change(o, ATK_STATE_SHOWING, FALSE);
    if (m_focused == id)
        m_focused = NoAccessible;
    // A window that is shown again gets a new object; this one answers as defunct from now on.
    m_objects.erase(id);
    Object* gone = reinterpret_cast<Object*>(o);
    // From here TreeOf answers null for the object, so whoever still holds a reference gets empty
    // answers instead of a stale id's. The unref comes last, as it may free the object.
    gone->bridge = nullptr;
    g_object_unref(o);
}

void Bridge::activated(AccessibleId top_level, bool active)
{
    AtkObject* o = object(top_level);
    if (!o)
        return;
    atk_object_notify_state_change(o, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(o, active ? "activate" : "deactivate");
    // A window that comes up with its focus already set (a message box's button) moves no
    // focus when it is activated: a reader still hears where the keys now go.
    AccessibleId const focused = m_tree->focus();
    if (active && focused != m_focused && top_level_of(focused) == top_level)
        focus_changed(focused);
}

AccessibleId Bridge::top_level_of(AccessibleId id) const
{
    AccessibleId const root = m_tree->root();
    // Climbs until the parent is the root: for a button in a dialog, the first step sees the
    // dialog as parent, the second sees the root and answers the dialog. The root itself lies in
    // no top-level window.
    for (AccessibleId up = id; up != NoAccessible; up = m_tree->parent(up))
        if (m_tree->parent(up) == root)
            return up;
    return NoAccessible;
}

void Bridge::bounds_changed(AccessibleId id)
{
    AtkObject* o = object(id);
    if (!o)
        return;
    Rect const r = m_tree->bounds(id);
    AtkRectangle rect{r.left, r.top, r.width(), r.height()};
    g_signal_emit_by_name(o, "bounds-changed", &rect);
}

}

// Unmangled and exported, so that dlsym finds it by the name in kOpenAccessibilityModule. why must
// not be null. The caller owns the answer; when start fails the bridge is destroyed here.
extern "C" __attribute__((visibility("default"))) display::x11::AccessibilityModule*
chromoring_open_accessibility(display::AccessibleTree* tree, std::string* why)
{
    auto bridge = std::make_unique<display::x11::atk::Bridge>(tree);
    if (!bridge->start(*why))
        return nullptr;
    return bridge.release();
}
