#pragma once
// What the MSAA bridge shares with the objects it hands out (msaa.cpp), and the object itself:
// one IAccessible for one object of the tree (msaa_object.cpp). Included by those two files
// alone, after <windows.h>.

#include "platform/display/win32/msaa.h"

#include <oleacc.h>

#include <deque>
#include <functional>
#include <map>
#include <string_view>

namespace display::win32 {

class MsaaObject;

// The system calls of oleacc, COM and OLE Automation, looked up when first wanted so that a
// program nobody reads never loads their libraries. They stay loaded to the end of the process:
// a client may hold on to an object for as long as it likes.
struct OleCalls {
    HRESULT(WINAPI* co_initialize)(void*, DWORD) = nullptr;
    void(WINAPI* co_uninitialize)() = nullptr;
    HRESULT(WINAPI* co_disconnect)(IUnknown*, DWORD) = nullptr;
    LRESULT(WINAPI* lresult_from_object)(REFIID, WPARAM, IUnknown*) = nullptr;
    HRESULT(WINAPI* create_standard_object)(HWND, LONG, REFIID, void**) = nullptr;
    BSTR(WINAPI* alloc_string)(OLECHAR const*, UINT) = nullptr;

    bool loaded() const { return alloc_string != nullptr; }
};

struct MsaaBridge::State {
    AccessibleTree* tree = nullptr;   // null once the tree or the bridge is gone
    MsaaHost* host = nullptr;
    std::weak_ptr<State> self;        // what each new object holds on to
    OleCalls ole;
    bool com_started = false;         // by us, to be ended by us

    // The object handed out for each id, one each, so that a client comparing two answers
    // finds the same object; each holds a reference of ours.
    std::map<AccessibleId, MsaaObject*> objects;
    // The child id that names an object below a client in events and in the client's
    // get_accChild: negative, as simple elements' ids are positive, and never given twice.
    std::map<AccessibleId, LONG> child_ids;
    std::map<LONG, AccessibleId> by_child_id;
    LONG next_child_id = -1;

    std::deque<std::function<void(AccessibleTree&)>> requests;

    MsaaObject* object(AccessibleId id);   // not a new reference
    LONG child_id(AccessibleId id);
    AccessibleId by_child(LONG child) const;
    bool is_top_level(AccessibleId id) const { return tree && tree->parent(id) == tree->root(); }
    HWND hwnd_of(AccessibleId id) const;
    BSTR string(std::string_view utf8) const;   // null for the empty text
    void request(std::function<void(AccessibleTree&)> run);
    void forget(AccessibleId id);               // its object disconnected from its clients
    void forget_all();
};

class MsaaObject final : public IAccessible {
public:
    MsaaObject(std::shared_ptr<MsaaBridge::State> state, AccessibleId id);
    MsaaObject(MsaaObject const&) = delete;
    MsaaObject& operator=(MsaaObject const&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; clients of MSAA call the interface itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* found) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~MsaaObject() = default;   // by the last Release

    // The object a child variant names: this one, a child by its place (1 on), or anything
    // below this object by its child id. Nothing for a variant that names nothing of ours.
    std::optional<AccessibleId> target(VARIANT const& child) const;
    bool below(AccessibleId id) const;   // this object or a descendant
    HRESULT gone() const;                // the answer once this object has left the tree
    HRESULT answer_object(AccessibleId id, VARIANT* out);   // CHILDID_SELF for this object
    // A text or a number read of the object child names; an empty text answers S_FALSE.
    template<class Read>
    HRESULT answer_text(VARIANT const& child, BSTR* out, Read const& read) const;
    template<class Read>
    HRESULT answer_number(VARIANT const& child, VARIANT* out, Read const& read) const;

    std::shared_ptr<MsaaBridge::State> m_state;
    AccessibleId m_id;
    LONG m_references = 1;
};

}
