#pragma once
// The accessibility module's own parts: the bridge that serves the accessible tree to AT-SPI
// through ATK (bridge.cpp), the ATK objects that stand for the tree's objects (objects.cpp),
// ATK's toolkit hooks (util.cpp) and the session bus's word on whether anybody listens
// (status.cpp). The only place that includes ATK, GLib or D-Bus.

#include "platform/display/accessible.h"
#include "platform/display/x11/accessibility.h"

#include <atk/atk.h>
#include <dbus/dbus.h>
#include <glib.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace display::x11::atk {

class Bridge;

// The ATK object of a tree object (objects.cpp). Its instance holds the bridge and the id.
struct Object {
    AtkObject parent;
    Bridge* bridge;
    AccessibleId id;
    char* name;            // what the last get_name answered, kept for ATK's const answer
    char* description;
};

// An ATK object for the id, of the type its role and interfaces ask for; the caller owns it.
AtkObject* NewObject(Bridge& bridge, AccessibleId id);
// The object's tree, or null once the tree is gone or the object's window has gone from it.
AccessibleTree* TreeOf(AtkObject* object);
AccessibleId IdOf(AtkObject* object);

// ATK's toolkit hooks: the root, the toolkit's name and the global event listeners the bridge
// installs (util.cpp). The root is the bridge's while it is there; null: none any more.
void InstallUtil(Bridge& bridge);
void ForgetBridge();

// The session bus's word (status.cpp): whether a screen reader, or any assistive technology,
// wants the applications readable (org.a11y.Status IsEnabled or ScreenReaderEnabled). Asks
// without starting anything; listens for the answer to change.
class Status {
public:
    // Connects to the session bus DBUS_SESSION_BUS_ADDRESS names; answers false with why set.
    bool connect(std::string& why);
    ~Status();
    bool enabled();                         // asks now
    // Hears of a change of the answer through the default main context: calls changed.
    void watch(void (*changed)(void* data), void* data);

private:
    static DBusHandlerResult filter(DBusConnection*, DBusMessage* message, void* self);
    DBusConnection* m_bus = nullptr;
    void (*m_changed)(void*) = nullptr;
    void* m_data = nullptr;
};

class Bridge final : public AccessibilityModule, public AccessibleObserver {
public:
    explicit Bridge(AccessibleTree* tree) : m_tree(tree) {}
    ~Bridge() override;
    bool start(std::string& why);

    // The display's side.
    void set_tree(AccessibleTree* tree) override;
    std::optional<uint32_t> prepare(std::vector<pollfd>& fds) override;
    bool check(std::span<pollfd const> fds) override;
    void serve() override;

    AccessibleTree* tree() const { return m_tree; }
    // The ATK object of an id, made on first use (not a new reference), or null for none.
    AtkObject* object(AccessibleId id);
    AtkObject* root();

    // The tree's changes, as ATK signals.
    void focus_changed(AccessibleId focused) override;
    void name_changed(AccessibleId id) override;
    void description_changed(AccessibleId id) override;
    void text_changed(AccessibleId id, std::string const& old_text) override;
    void caret_moved(AccessibleId id, int caret) override;
    void selection_changed(AccessibleId id) override;
    void value_changed(AccessibleId id) override;
    void state_changed(AccessibleId id, AccessibleState state, bool on) override;
    void added(AccessibleId id) override;
    void removed(AccessibleId id) override;
    void activated(AccessibleId top_level, bool active) override;
    void bounds_changed(AccessibleId id) override;

private:
    static void status_changed(void* self);
    void serve_tree();                      // the bridge on, when the session bus says so
    AtkObject* existing(AccessibleId id) const;
    AccessibleId top_level_of(AccessibleId id) const;   // the top-level window an object lies in

    AccessibleTree* m_tree;
    Status m_status;
    bool m_serving = false;                 // ATK's bridge runs
    GMainContext* m_context = nullptr;
    std::vector<GPollFD> m_fds;
    gint m_priority = 0;
    bool m_prepared = false;
    std::unordered_map<AccessibleId, AtkObject*> m_objects;   // a reference each
    AtkObject* m_root = nullptr;
    AccessibleId m_focused = NoAccessible;
};

}
