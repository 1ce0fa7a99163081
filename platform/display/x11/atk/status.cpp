// The session bus's word on whether anybody listens: org.a11y.Status on the accessibility bus
// launcher's object, asked as other toolkits ask it, and never so that something starts.

#include "platform/display/x11/atk/bridge.h"

#include <atspi/atspi.h>

#include <cstdlib>
#include <cstring>

namespace display::x11::atk {

namespace {

constexpr char kBusName[] = "org.a11y.Bus";
constexpr char kBusPath[] = "/org/a11y/bus";
constexpr char kStatus[] = "org.a11y.Status";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr int kAskMs = 1000;   // an answer comes at once from a launcher that runs

// Whether an a{sv} of the status's properties holds IsEnabled or ScreenReaderEnabled true.
bool AnyEnabled(DBusMessageIter* dict)
{
    bool on = false;
    for (; dbus_message_iter_get_arg_type(dict) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(dict)) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(dict, &entry);
        char const* name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN)
            continue;
        dbus_bool_t value = FALSE;
        dbus_message_iter_get_basic(&variant, &value);
        if (value && (!std::strcmp(name, "IsEnabled") || !std::strcmp(name, "ScreenReaderEnabled")))
            on = true;
    }
    return on;
}

}

bool Status::connect(std::string& why)
{
    char const* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address || !std::strncmp(address, "autolaunch:", 11)) {
        why = "no session bus";
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    m_bus = dbus_connection_open_private(address, &error);
    if (m_bus && !dbus_bus_register(m_bus, &error)) {
        dbus_connection_close(m_bus);
        dbus_connection_unref(m_bus);
        m_bus = nullptr;
    }
    if (!m_bus) {
        why = std::string("the session bus: ") + (error.message ? error.message : "no answer");
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(m_bus, FALSE);
    return true;
}

Status::~Status()
{
    if (!m_bus)
        return;
    dbus_connection_close(m_bus);
    dbus_connection_unref(m_bus);
}

bool Status::enabled()
{
    DBusMessage* ask = dbus_message_new_method_call(kBusName, kBusPath, kProperties, "GetAll");
    char const* interface = kStatus;
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
    dbus_message_set_auto_start(ask, FALSE);   // a launcher that is not running stays so
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_bus, ask, kAskMs, &error);
    dbus_message_unref(ask);
    dbus_error_free(&error);
    if (!reply)
        return false;
    DBusMessageIter it, dict;
    bool on = false;
    if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&it, &dict);
        on = AnyEnabled(&dict);
    }
    dbus_message_unref(reply);
    return on;
}

DBusHandlerResult Status::filter(DBusConnection*, DBusMessage* message, void* self)
{
    auto* status = static_cast<Status*>(self);
    if (dbus_message_is_signal(message, kProperties, "PropertiesChanged") && status->m_changed)
        status->m_changed(status->m_data);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void Status::watch(void (*changed)(void* data), void* data)
{
    m_changed = changed;
    m_data = data;
    std::string const rule = std::string("type='signal',sender='") + kBusName + "',path='" + kBusPath
                           + "',interface='" + kProperties + "',member='PropertiesChanged',arg0='" + kStatus + "'";
    dbus_bus_add_match(m_bus, rule.c_str(), nullptr);
    dbus_connection_add_filter(m_bus, filter, this, nullptr);
    atspi_dbus_connection_setup_with_g_main(m_bus, nullptr);
}

}
