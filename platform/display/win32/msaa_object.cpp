// One object of the accessible tree as MSAA reads it. Every call asks the tree as it is now;
// the requests wait for the window system's next round (MsaaBridge::State::request).

#include "platform/display/win32/msaa.h"

#include "platform/display/win32/system.h"   // after our own headers: <windows.h> makes macros of names

#include "platform/display/win32/msaa_object.h"

#include <cstdio>
#include <cwchar>

namespace display::win32 {

namespace {

// The client of a top-level window answers the role of its window as a whole; the frame
// around it is the system's own window object.
LONG RoleOf(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Application: return ROLE_SYSTEM_APPLICATION;
    case AccessibleRole::Frame: return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::Dialog: return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::Alert: return ROLE_SYSTEM_ALERT;
    case AccessibleRole::Panel: return ROLE_SYSTEM_PANE;
    case AccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Text: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::Slider: return ROLE_SYSTEM_SLIDER;
    case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Image: return ROLE_SYSTEM_GRAPHIC;
    }
    // Reached only by a value outside the list above, which then reads as a plain client area.
    return ROLE_SYSTEM_CLIENT;
}

// Two states are turned round: the tree says enabled and showing, MSAA says unavailable and
// invisible. A push button with StateEnabled, StateShowing and StateFocusable thus answers
// STATE_SYSTEM_FOCUSABLE alone, while one with no state set answers unavailable and invisible.
LONG StatesOf(uint32_t states, AccessibleRole role)
{
    LONG out = 0;
    if (!(states & StateEnabled))
        out |= STATE_SYSTEM_UNAVAILABLE;
    if (states & StateFocusable)
        out |= STATE_SYSTEM_FOCUSABLE;
    if (states & StateFocused)
        out |= STATE_SYSTEM_FOCUSED;
    // A static text cannot be changed either: the system's own static controls say so.
    if ((states & StateReadOnly) || role == AccessibleRole::Label)
        out |= STATE_SYSTEM_READONLY;
    if (!(states & StateShowing))
        out |= STATE_SYSTEM_INVISIBLE;
    if (states & StateDefault)
        out |= STATE_SYSTEM_DEFAULT;
    if (states & StatePressed)
        out |= STATE_SYSTEM_PRESSED;
    return out;
}

// A slider's value as its user reads it: a whole number without a fraction.
std::string ValueText(double value)
{
    // %g keeps six significant digits and drops trailing zeros: 50.0 reads "50" and 0.25 reads
    // "0.25". Its longest result fits well within the 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// What VariantInit does, without loading OLE Automation for it.
void SetEmpty(VARIANT* v)
{
    v->vt = VT_EMPTY;
}

// Roles and states go out through this too, since MSAA carries them in the same VT_I4 form as a
// child id.
void SetChildId(VARIANT* v, LONG id)
{
    v->vt = VT_I4;
    v->lVal = id;
}

}

// The count starts at 1, and that reference belongs to the state's map of objects, which lets it
// go in forget. Whoever hands the object to a client adds another.
MsaaObject::MsaaObject(std::shared_ptr<MsaaBridge::State> state, AccessibleId id)
    : m_state(std::move(state))
    , m_id(id)
{
}

HRESULT MsaaObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // All three interfaces lie on one line of inheritance, so a single pointer serves them, and a
    // client comparing IUnknown pointers finds the same object each time.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG MsaaObject::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG MsaaObject::Release()
{
    // The new count is kept in a local because the object, m_references with it, may be gone by
    // the time it is returned.
    LONG const left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT MsaaObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT MsaaObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT MsaaObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT MsaaObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

// Climbs from id towards the root until it meets this object or runs out of parents. The tree is
// not checked for null here, so callers do that first.
bool MsaaObject::below(AccessibleId id) const
{
    AccessibleTree const& tree = *m_state->tree;
    for (AccessibleId at = id; at != NoAccessible; at = tree.parent(at))
        if (at == m_id)
            return true;
    return false;
}

// The sign of the child id decides how it is read. Zero is this object; with three children, 2
// gives children[1] and 4 gives nothing; a negative one is looked up among the ids given out by
// State::child_id. A result also assures the caller that the tree is there and holds the object.
std::optional<AccessibleId> MsaaObject::target(VARIANT const& child) const
{
    AccessibleTree const* const tree = m_state->tree;
    if (!tree || !tree->exists(m_id) || child.vt != VT_I4)
        return std::nullopt;
    if (child.lVal == CHILDID_SELF)
        return m_id;
    if (child.lVal > 0) {
        std::vector<AccessibleId> const children = tree->children(m_id);
        if (size_t(child.lVal) > children.size())
            return std::nullopt;
        return children[size_t(child.lVal) - 1];
    }
    AccessibleId const id = m_state->by_child(child.lVal);
    // Child ids are shared by the whole tree, so one that belongs to another window or branch is
    // turned away here.
    if (id == NoAccessible || !tree->exists(id) || !below(id))
        return std::nullopt;
    return id;
}

// Called after target has found nothing, to tell the two reasons apart: if this object is still in
// the tree, the child variant was wrong; otherwise the object itself is disconnected.
HRESULT MsaaObject::gone() const
{
    return m_state->tree && m_state->tree->exists(m_id) ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
}

// Expects out to be set empty by the caller, as it is left untouched on failure.
HRESULT MsaaObject::answer_object(AccessibleId id, VARIANT* out)
{
    if (id == m_id) {
        SetChildId(out, CHILDID_SELF);
        return S_OK;
    }
    MsaaObject* const object = m_state->object(id);
    if (!object)
        return E_FAIL;
    // State::object gives no new reference, but the variant owns the one it carries, and the
    // client releases it. Without this the client would let go of the map's reference.
    object->AddRef();
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// The out parameter is cleared before anything can fail, so a client never frees a stray pointer.
// The read function runs only once target has found the object, and so may use the tree without
// checks of its own.
template<class Read>
HRESULT MsaaObject::answer_text(VARIANT const& child, BSTR* out, Read const& read) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    *out = m_state->string(read(*m_state->tree, *id));
    return *out ? S_OK : S_FALSE;
}

template<class Read>
HRESULT MsaaObject::answer_number(VARIANT const& child, VARIANT* out, Read const& read) const
{
    if (!out)
        return E_POINTER;
    // Emptied first, so that a failed answer leaves a valid variant.
    SetEmpty(out);
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    SetChildId(out, read(*m_state->tree, *id));
    return S_OK;
}

HRESULT MsaaObject::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    AccessibleTree* const tree = m_state->tree;
    if (!tree || !tree->exists(m_id))
        return CO_E_OBJNOTCONNECTED;
    if (m_state->is_top_level(m_id)) {
        // The client's parent is its window's frame: the system's standard window object.
        HWND const hwnd = m_state->hwnd_of(m_id);
        // The tree may still hold a window whose handle is already gone; it then has no parent to
        // show.
        if (!hwnd)
            return S_FALSE;
        // The standard object arrives with a reference for the caller, so unlike the branch below
        // this one adds none.
        return m_state->ole.create_standard_object(hwnd, OBJID_WINDOW, __uuidof(IDispatch),
                                                   reinterpret_cast<void**>(parent));
    }
    MsaaObject* const object = m_state->object(tree->parent(m_id));
    if (!object)
        return S_FALSE;
    object->AddRef();
    *parent = object;
    return S_OK;
}

// Counts direct children only. Deeper objects are still reached through get_accChild, by the
// negative child ids that events carry.
HRESULT MsaaObject::get_accChildCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!m_state->tree || !m_state->tree->exists(m_id))
        return CO_E_OBJNOTCONNECTED;
    *count = LONG(m_state->tree->children(m_id).size());
    return S_OK;
}

HRESULT MsaaObject::get_accChild(VARIANT child, IDispatch** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    // A child id of zero gives back this very object, with a reference for the caller as for any
    // other.
    MsaaObject* const object = *id == m_id ? this : m_state->object(*id);
    if (!object)
        return E_FAIL;
    object->AddRef();
    *out = object;
    return S_OK;
}

HRESULT MsaaObject::get_accName(VARIANT child, BSTR* name)
{
    return answer_text(child, name, [](AccessibleTree const& tree, AccessibleId id) { return tree.name(id); });
}

// The text is asked for before the number, so an object that had both would answer its text. One
// with neither has no value at all, which is told apart from an empty one.
HRESULT MsaaObject::get_accValue(VARIANT child, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    AccessibleTree const& tree = *m_state->tree;
    // An edit box's value is its text; a slider's, its position as its user reads it.
    if (std::optional<AccessibleText> const text = tree.text(*id)) {
        *value = m_state->string(text->text);
        // State::string gives null for an empty text. An empty edit box does have a value, so it
        // gets an allocated string of length 0.
        if (!*value)
            *value = m_state->ole.alloc_string(L"", 0);
        return S_OK;
    }
    if (std::optional<AccessibleValue> const v = tree.value(*id)) {
        *value = m_state->string(ValueText(v->current));
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::get_accDescription(VARIANT child, BSTR* description)
{
    return answer_text(child, description,
                       [](AccessibleTree const& tree, AccessibleId id) { return tree.description(id); });
}

HRESULT MsaaObject::get_accRole(VARIANT child, VARIANT* role)
{
    return answer_number(child, role,
                         [](AccessibleTree const& tree, AccessibleId id) { return RoleOf(tree.role(id)); });
}

HRESULT MsaaObject::get_accState(VARIANT child, VARIANT* state)
{
    return answer_number(child, state, [](AccessibleTree const& tree, AccessibleId id) {
        return StatesOf(tree.states(id), tree.role(id));
    });
}

// Nothing here has a help text, yet the call still goes through target, so that a wrong child or a
// departed object gets its error rather than S_FALSE.
HRESULT MsaaObject::get_accHelp(VARIANT child, BSTR* help)
{
    return answer_text(child, help, [](AccessibleTree const&, AccessibleId) { return std::string(); });
}

HRESULT MsaaObject::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic)
{
    if (!file || !topic)
        return E_POINTER;
    *file = nullptr;
    *topic = -1;
    // The topic is the same for all; target is asked only to tell a valid child from a wrong one.
    return target(child) ? S_FALSE : gone();
}

HRESULT MsaaObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return answer_text(child, shortcut, [](AccessibleTree const&, AccessibleId) { return std::string(); });
}

HRESULT MsaaObject::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    SetEmpty(focus);
    if (!m_state->tree || !m_state->tree->exists(m_id))
        return CO_E_OBJNOTCONNECTED;
    // The focus is one for the whole tree. If it lies in another window or branch, this object
    // answers S_FALSE with an empty variant; if it is this object, CHILDID_SELF.
    AccessibleId const focused = m_state->tree->focus();
    if (focused == NoAccessible || !below(focused))
        return S_FALSE;
    return answer_object(focused, focus);
}

HRESULT MsaaObject::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    SetEmpty(selection);
    return m_state->tree && m_state->tree->exists(m_id) ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT MsaaObject::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return answer_text(child, action, [](AccessibleTree const& tree, AccessibleId id) {
        // The first action is the default one, and accDoDefaultAction carries out that same index
        // 0.
        std::vector<std::string> const actions = tree.actions(id);
        return actions.empty() ? std::string() : actions.front();
    });
}

// Only the exact flag SELFLAG_TAKEFOCUS is taken; combined with a selection flag it is refused.
// S_OK means that the request is queued, not that the focus has moved.
HRESULT MsaaObject::accSelect(LONG flags, VARIANT child)
{
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    // The windows hold no selection of items; the focus is all there is to take.
    if (flags != SELFLAG_TAKEFOCUS)
        return DISP_E_MEMBERNOTFOUND;
    if (!(m_state->tree->states(*id) & StateFocusable))
        return S_FALSE;
    // The request keeps the id and not this object, which its clients may have released before the
    // request is served.
    AccessibleId const which = *id;
    m_state->request([which](AccessibleTree& tree) { tree.grab_focus(which); });
    return S_OK;
}

HRESULT MsaaObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    // MSAA wants a corner and a size, not two corners.
    Rect const r = m_state->tree->bounds(*id);
    *left = r.left;
    *top = r.top;
    *width = r.width();
    *height = r.height();
    return S_OK;
}

HRESULT MsaaObject::accNavigate(LONG direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    SetEmpty(end);
    std::optional<AccessibleId> const from = target(start);
    if (!from)
        return gone();
    AccessibleTree const& tree = *m_state->tree;
    std::vector<AccessibleId> row;
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        row = tree.children(*from);
        if (row.empty())
            return S_FALSE;
        // The child comes back as an object, not as a number: the end variant holds a dispatch
        // pointer with its own reference.
        return answer_object(direction == NAVDIR_FIRSTCHILD ? row.front() : row.back(), end);
    }
    // Along the row of siblings, in Tab order; the top-level windows' own are the system's.
    if ((direction != NAVDIR_NEXT && direction != NAVDIR_PREVIOUS) || m_state->is_top_level(*from))
        return S_FALSE;
    row = tree.children(tree.parent(*from));
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] != *from)
            continue;
        bool const next = direction == NAVDIR_NEXT;
        // Checked before the index is formed, as i - 1 would wrap round at 0. In a row of A, B, C,
        // next from B is row[2], while next from C and previous from A give S_FALSE.
        if ((next && i + 1 == row.size()) || (!next && i == 0))
            return S_FALSE;
        return answer_object(row[next ? i + 1 : i - 1], end);
    }
    return S_FALSE;
}

HRESULT MsaaObject::accHitTest(LONG x, LONG y, VARIANT* found)
{
    if (!found)
        return E_POINTER;
    SetEmpty(found);
    if (!m_state->tree || !m_state->tree->exists(m_id))
        return CO_E_OBJNOTCONNECTED;
    // The point is looked up in the whole tree, so what it finds may belong to another window;
    // only this object or one below it is answered.
    AccessibleId const at = m_state->tree->at_point({int(x), int(y)});
    if (at == NoAccessible || !below(at))
        return S_FALSE;
    return answer_object(at, found);
}

HRESULT MsaaObject::accDoDefaultAction(VARIANT child)
{
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    // Looked at now, so that the client learns at once that there is nothing to do; the action
    // itself waits its turn in the queue.
    if (m_state->tree->actions(*id).empty())
        return DISP_E_MEMBERNOTFOUND;
    AccessibleId const which = *id;
    m_state->request([which](AccessibleTree& tree) { tree.do_action(which, 0); });
    return S_OK;
}

HRESULT MsaaObject::put_accName(VARIANT, BSTR)
{
    return DISP_E_MEMBERNOTFOUND;   // names are the program's, not the reader's
}

HRESULT MsaaObject::put_accValue(VARIANT child, BSTR value)
{
    std::optional<AccessibleId> const id = target(child);
    if (!id)
        return gone();
    // A slider takes a number; no other object takes a value from a reader.
    if (!m_state->tree->value(*id))
        return DISP_E_MEMBERNOTFOUND;
    if (!value)
        return E_INVALIDARG;
    wchar_t* rest = nullptr;
    // The whole string must be a number, though blanks may follow it: "5 " gives 5, while "5x" and
    // "abc" are refused. In "5x" rest stops at the x; in "abc" it never leaves the start.
    double const number = std::wcstod(value, &rest);
    while (rest && (*rest == L' ' || *rest == L'\t'))
        ++rest;
    if (rest == value || (rest && *rest))
        return E_INVALIDARG;
    AccessibleId const which = *id;
    m_state->request([which, number](AccessibleTree& tree) { tree.set_value(which, number); });
    return S_OK;
}

}
