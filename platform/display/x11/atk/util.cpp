// ATK's toolkit hooks, which a toolkit provides by filling in AtkUtil's class: the root object
// of the program, the toolkit's name, and the global event listeners through which ATK's bridge
// hears every object's signals ("Toolkit:Type:signal[:detail]", an emission hook each).

#include "platform/display/x11/atk/bridge.h"

#include <map>

namespace display::x11::atk {

namespace {

Bridge* g_bridge = nullptr;

struct Hook {
    guint signal = 0;
    gulong hook = 0;
};
std::map<guint, Hook> g_hooks;
guint g_next_listener = 1;

AtkObject* GetRoot() { return g_bridge ? g_bridge->root() : nullptr; }
const gchar* GetToolkitName() { return "chromoring"; }
const gchar* GetToolkitVersion() { return "1.0"; }

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* event_type)
{
    gchar** parts = g_strsplit(event_type, ":", 4);
    guint id = 0;
    if (parts[0] && parts[1] && parts[2]) {
        GType const type = g_type_from_name(parts[1]);
        guint const signal = type ? g_signal_lookup(parts[2], type) : 0;
        if (signal) {
            GQuark const detail = parts[3] ? g_quark_from_string(parts[3]) : 0;
            id = g_next_listener++;
            g_hooks[id] = {signal, g_signal_add_emission_hook(signal, detail, listener, nullptr, nullptr)};
        }
    }
    g_strfreev(parts);
    return id;
}

void RemoveGlobalEventListener(guint id)
{
    auto const it = g_hooks.find(id);
    if (it == g_hooks.end())
        return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    g_hooks.erase(it);
}

}

void ForgetBridge() { g_bridge = nullptr; }

void InstallUtil(Bridge& bridge)
{
    g_bridge = &bridge;
    // The types whose signals the bridge names must exist, their signals made, before it asks.
    g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
    for (GType iface : {ATK_TYPE_COMPONENT, ATK_TYPE_TEXT, ATK_TYPE_VALUE, ATK_TYPE_ACTION, ATK_TYPE_WINDOW})
        g_type_default_interface_unref(g_type_default_interface_ref(iface));
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
    util->add_global_event_listener = AddGlobalEventListener;
    util->remove_global_event_listener = RemoveGlobalEventListener;
    // The class stays referenced: its hooks are ours for the rest of the run.
}

}
