#include "platform/display/win32/msaa.h"

#include "platform/display/win32/system.h"   // after our own headers: <windows.h> makes macros of names

#include "platform/display/win32/msaa_object.h"

namespace display::win32 {

namespace {

template<class Call>
bool Find(HMODULE module, char const* name, Call& call)
{
    FARPROC const found = module ? GetProcAddress(module, name) : nullptr;
    call = reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
    return call != nullptr;
}

bool Load(OleCalls& ole)
{
    if (ole.loaded())
        return true;
    HMODULE const com = LoadLibraryW(L"ole32.dll");
    HMODULE const oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE const automation = LoadLibraryW(L"oleaut32.dll");
    OleCalls found;
    bool const all = Find(com, "CoInitializeEx", found.co_initialize) &&
                     Find(com, "CoUninitialize", found.co_uninitialize) &&
                     Find(com, "CoDisconnectObject", found.co_disconnect) &&
                     Find(oleacc, "LresultFromObject", found.lresult_from_object) &&
                     Find(oleacc, "CreateStdAccessibleObject", found.create_standard_object) &&
                     Find(automation, "SysAllocStringLen", found.alloc_string);
    if (all)
        ole = found;
    return all;
}

}

MsaaObject* MsaaBridge::State::object(AccessibleId id)
{
    if (!tree || !tree->exists(id) || !ole.loaded())
        return nullptr;
    auto const found = objects.find(id);
    if (found != objects.end())
        return found->second;
    // Each object shares the state, which so outlives the bridge as long as a client holds one.
    auto* const made = new MsaaObject(self.lock(), id);
    objects.emplace(id, made);
    return made;
}

LONG MsaaBridge::State::child_id(AccessibleId id)
{
    auto const found = child_ids.find(id);
    if (found != child_ids.end())
        return found->second;
    LONG const made = next_child_id--;
    child_ids.emplace(id, made);
    by_child_id.emplace(made, id);
    return made;
}

AccessibleId MsaaBridge::State::by_child(LONG child) const
{
    auto const found = by_child_id.find(child);
    return found == by_child_id.end() ? NoAccessible : found->second;
}

HWND MsaaBridge::State::hwnd_of(AccessibleId id) const
{
    return tree && host ? host->hwnd_of(tree->display_window(id)) : nullptr;
}

BSTR MsaaBridge::State::string(std::string_view utf8) const
{
    if (utf8.empty())
        return nullptr;
    std::wstring const wide = Wide(utf8);
    return ole.alloc_string(wide.c_str(), UINT(wide.size()));
}

void MsaaBridge::State::request(std::function<void(AccessibleTree&)> run)
{
    bool const first = requests.empty();
    requests.push_back(std::move(run));
    if (first && host)
        host->requests_waiting();
}

void MsaaBridge::State::forget(AccessibleId id)
{
    auto const found = objects.find(id);
    if (found != objects.end()) {
        MsaaObject* const object = found->second;
        objects.erase(found);
        // Its clients' proxies answer that it is gone; their references are let go here.
        ole.co_disconnect(object, 0);
        object->Release();
    }
    auto const child = child_ids.find(id);
    if (child != child_ids.end()) {
        by_child_id.erase(child->second);
        child_ids.erase(child);
    }
}

void MsaaBridge::State::forget_all()
{
    while (!objects.empty())
        forget(objects.begin()->first);
    child_ids.clear();
    by_child_id.clear();
    requests.clear();
}

MsaaBridge::MsaaBridge(MsaaHost& host)
    : m_state(std::make_shared<State>())
{
    m_state->host = &host;
    m_state->self = m_state;
}

MsaaBridge::~MsaaBridge()
{
    set_tree(nullptr);
    m_state->host = nullptr;
    if (m_state->com_started)
        m_state->ole.co_uninitialize();
}

void MsaaBridge::set_tree(AccessibleTree* tree)
{
    if (m_state->tree == tree)
        return;
    if (m_state->tree)
        m_state->tree->set_observer(nullptr);
    m_state->forget_all();
    m_state->tree = tree;
    m_observing = false;
}

std::optional<LRESULT> MsaaBridge::get_object(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    State& s = *m_state;
    // The object id travels in the low 32 bits, whatever the width of the parameter.
    if (LONG(DWORD(lparam)) != OBJID_CLIENT || !s.tree || !s.host)
        return std::nullopt;
    WindowId const window = s.host->window_of(hwnd);
    AccessibleId client = NoAccessible;
    for (AccessibleId top : s.tree->children(s.tree->root()))
        if (s.tree->display_window(top) == window)
            client = top;
    if (client == NoAccessible || !Load(s.ole))
        return std::nullopt;
    if (!s.com_started) {
        // The window's thread, which serves the clients' calls, is a single-threaded apartment.
        HRESULT const started = s.ole.co_initialize(nullptr, COINIT_APARTMENTTHREADED);
        if (started != S_OK && started != S_FALSE && started != RPC_E_CHANGED_MODE)
            return std::nullopt;
        s.com_started = started != RPC_E_CHANGED_MODE;
    }
    MsaaObject* const object = s.object(client);
    if (!object)
        return std::nullopt;
    // The tree's changes are heard from the first request on. A screen reader asks for the
    // window that comes to the foreground and for the one there when it starts, before it
    // can follow any change of it; until then the window system tells nobody.
    if (!m_observing) {
        s.tree->set_observer(this);
        m_observing = true;
    }
    return s.ole.lresult_from_object(__uuidof(IAccessible), wparam, object);
}

void MsaaBridge::serve()
{
    State& s = *m_state;
    std::deque<std::function<void(AccessibleTree&)>> waiting;
    waiting.swap(s.requests);
    for (auto& run : waiting)
        if (s.tree)
            run(*s.tree);
}

namespace {

// The one way an event of the tree reaches the system: named by the client of its top-level
// window and, for an object below the client, by its child id there.
void Notify(MsaaBridge::State& s, DWORD event, AccessibleId id)
{
    if (!s.tree || id == NoAccessible)
        return;
    HWND const hwnd = s.hwnd_of(id);
    if (!hwnd)
        return;
    LONG const child = s.is_top_level(id) ? CHILDID_SELF : s.child_id(id);
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

}

void MsaaBridge::focus_changed(AccessibleId focused)
{
    Notify(*m_state, EVENT_OBJECT_FOCUS, focused);
}

void MsaaBridge::name_changed(AccessibleId id)
{
    Notify(*m_state, EVENT_OBJECT_NAMECHANGE, id);
}

void MsaaBridge::description_changed(AccessibleId id)
{
    Notify(*m_state, EVENT_OBJECT_DESCRIPTIONCHANGE, id);
}

void MsaaBridge::text_changed(AccessibleId id, std::string const& /*old_text*/)
{
    Notify(*m_state, EVENT_OBJECT_VALUECHANGE, id);   // an edit box's value is its text
}

void MsaaBridge::selection_changed(AccessibleId id)
{
    Notify(*m_state, EVENT_OBJECT_TEXTSELECTIONCHANGED, id);
}

void MsaaBridge::value_changed(AccessibleId id)
{
    Notify(*m_state, EVENT_OBJECT_VALUECHANGE, id);
}

void MsaaBridge::state_changed(AccessibleId id, AccessibleState, bool)
{
    Notify(*m_state, EVENT_OBJECT_STATECHANGE, id);
}

// A top-level window's coming and going, and its moves, the system tells of its own.
void MsaaBridge::added(AccessibleId id)
{
    if (!m_state->is_top_level(id))
        Notify(*m_state, EVENT_OBJECT_SHOW, id);
}

void MsaaBridge::removed(AccessibleId id)
{
    if (!m_state->is_top_level(id))
        Notify(*m_state, EVENT_OBJECT_HIDE, id);
    m_state->forget(id);
}

void MsaaBridge::bounds_changed(AccessibleId id)
{
    if (!m_state->is_top_level(id))
        Notify(*m_state, EVENT_OBJECT_LOCATIONCHANGE, id);
}

}
