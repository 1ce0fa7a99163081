// The ATK objects that stand for the tree's objects: one GObject type per set of interfaces
// (every object a component; an edit box a text, a bar a value, a button an action, a
// top-level window a window), each call answered from the tree as it is now.

#include "platform/display/x11/atk/bridge.h"

#include <cstring>

namespace display::x11::atk {

namespace {

// Works because the AtkObject is the first member of Object, so both have the same address; only
// objects made by NewObject may be passed.
Object* Of(AtkObject* o) { return reinterpret_cast<Object*>(o); }

// These take the interface pointers too (AtkText, AtkValue and so on), which are the same instance
// under another type.
AccessibleTree* Tree(gpointer o) { return TreeOf(ATK_OBJECT(o)); }
AccessibleId Id(gpointer o) { return IdOf(ATK_OBJECT(o)); }

// ATK has separate roles for one-line and longer edit boxes where the tree has one, so the
// single-line state decides. A value outside the cases ends as unknown.
AtkRole RoleOf(AccessibleTree const& tree, AccessibleId id)
{
    switch (tree.role(id)) {
    case AccessibleRole::Application: return ATK_ROLE_APPLICATION;
    case AccessibleRole::Frame: return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog: return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert: return ATK_ROLE_ALERT;
    case AccessibleRole::Panel: return ATK_ROLE_PANEL;
    case AccessibleRole::Label: return ATK_ROLE_LABEL;
    case AccessibleRole::Text:
        return (tree.states(id) & StateSingleLine) ? ATK_ROLE_ENTRY : ATK_ROLE_TEXT;
    case AccessibleRole::Slider: return ATK_ROLE_SLIDER;
    case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::Image: return ATK_ROLE_IMAGE;
    }
    return ATK_ROLE_UNKNOWN;
}

// The tree's state bits and ATK's, side by side.
struct StatePair {
    uint32_t bit;
    AtkStateType state;
};
// A bit may stand in more than one row: StateEnabled sets both enabled and sensitive. RefStateSet
// walks the whole table, so a new pair needs only a new row.
constexpr StatePair kStates[] = {
    {StateEnabled, ATK_STATE_ENABLED},     {StateEnabled, ATK_STATE_SENSITIVE},
    {StateFocusable, ATK_STATE_FOCUSABLE}, {StateFocused, ATK_STATE_FOCUSED},
    {StateReadOnly, ATK_STATE_READ_ONLY},  {StateEditable, ATK_STATE_EDITABLE},
    {StateVisible, ATK_STATE_VISIBLE},     {StateShowing, ATK_STATE_SHOWING},
    {StateActive, ATK_STATE_ACTIVE},       {StateModal, ATK_STATE_MODAL},
    {StateSingleLine, ATK_STATE_SINGLE_LINE}, {StateVertical, ATK_STATE_VERTICAL},
    {StateHorizontal, ATK_STATE_HORIZONTAL},  {StateDefault, ATK_STATE_DEFAULT},
    {StatePressed, ATK_STATE_PRESSED},     {StateSelectableText, ATK_STATE_SELECTABLE_TEXT},
};

// ATK's getters answer a const string the caller does not free, so the object owns it. The pointer
// holds until the same getter is called again on the same object. The slot starts null, as GObject
// clears new instances, and g_free accepts that.
char* Keep(char*& slot, std::string const& text)
{
    g_free(slot);
    slot = g_strdup(text.c_str());
    return slot;
}

// ---------------------------------------------------------------------------------------------
// AtkObject.

gpointer object_parent_class = nullptr;

const gchar* GetName(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    return t ? Keep(Of(o)->name, t->name(IdOf(o))) : "";
}

const gchar* GetDescription(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    return t ? Keep(Of(o)->description, t->description(IdOf(o))) : "";
}

// Answers a borrowed object, as ATK expects of get_parent. The bridge pointer needs no check here
// or in the methods below: TreeOf answers a tree only when the bridge is set.
AtkObject* GetParent(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    if (!t)
        return nullptr;
    AccessibleId const parent = t->parent(IdOf(o));
    return parent == NoAccessible ? nullptr : Of(o)->bridge->object(parent);
}

gint GetNChildren(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    return t ? gint(t->children(IdOf(o)).size()) : 0;
}

// Unlike GetParent, this hands the caller a reference of its own, beside the one the bridge keeps.
// The child's ATK object is made now if nobody has asked for it before.
AtkObject* RefChild(AtkObject* o, gint i)
{
    AccessibleTree* t = TreeOf(o);
    if (!t || i < 0)
        return nullptr;
    std::vector<AccessibleId> const children = t->children(IdOf(o));
    if (size_t(i) >= children.size())
        return nullptr;
    AtkObject* child = Of(o)->bridge->object(children[size_t(i)]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Searches the parent's list afresh, so the index agrees with RefChild for the tree as it is now.
// The root, an object that is gone and one its parent does not list all answer -1.
gint GetIndexInParent(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    if (!t)
        return -1;
    AccessibleId const id = IdOf(o);
    AccessibleId const parent = t->parent(id);
    if (parent == NoAccessible)
        return -1;
    std::vector<AccessibleId> const siblings = t->children(parent);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == id)
            return gint(i);
    return -1;
}

AtkRole GetRole(AtkObject* o)
{
    AccessibleTree* t = TreeOf(o);
    return t ? RoleOf(*t, IdOf(o)) : ATK_ROLE_INVALID;
}

AtkStateSet* RefStateSet(AtkObject* o)
{
    AtkStateSet* set = atk_state_set_new();
    AccessibleTree* t = TreeOf(o);
    // An object can outlive its window when a client still holds it; defunct is then the only
    // state it reports.
    if (!t || !t->exists(IdOf(o))) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    uint32_t const bits = t->states(IdOf(o));
    for (StatePair const& p : kStates)
        if (bits & p.bit)
            atk_state_set_add_state(set, p.state);
    return set;
}

AtkRelationSet* RefRelationSet(AtkObject* o)
{
    AtkRelationSet* set = atk_relation_set_new();
    AccessibleTree* t = TreeOf(o);
    if (!t)
        return set;
    struct {
        AccessibleRelation relation;
        AtkRelationType type;
    } const kinds[] = {{AccessibleRelation::LabelFor, ATK_RELATION_LABEL_FOR},
                       {AccessibleRelation::LabelledBy, ATK_RELATION_LABELLED_BY}};
    for (auto const& kind : kinds) {
        // Targets that have no ATK object are left out, and a relation left with no targets is not
        // added at all.
        std::vector<AtkObject*> targets;
        for (AccessibleId r : t->related(IdOf(o), kind.relation))
            if (AtkObject* target = Of(o)->bridge->object(r))
                targets.push_back(target);
        if (targets.empty())
            continue;
        AtkRelation* relation = atk_relation_new(targets.data(), gint(targets.size()), kind.type);
        atk_relation_set_add(set, relation);
        // The set holds its own reference, so the one from atk_relation_new is dropped here;
        // without this each call would leak a relation.
        g_object_unref(relation);
    }
    return set;
}

AtkAttributeSet* GetAttributes(AtkObject*)
{
    // The caller frees the set with atk_attribute_set_free, which calls g_free on the name, the
    // value and the struct, so all three must come from GLib's allocator.
    auto* toolkit = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    toolkit->name = g_strdup("toolkit");
    toolkit->value = g_strdup("chromoring");
    return g_slist_append(nullptr, toolkit);
}

// Runs at the last unref, perhaps long after the window has gone, so it touches only the object's
// own strings and neither bridge nor tree. The parent class comes last, as it takes the rest of
// the instance down.
void Finalize(GObject* g)
{
    Object* o = reinterpret_cast<Object*>(g);
    g_free(o->name);
    g_free(o->description);
    G_OBJECT_CLASS(object_parent_class)->finalize(g);
}

// ---------------------------------------------------------------------------------------------
// AtkComponent: bounds on the screen, or within the top-level window or the parent.

Rect Origin(AccessibleTree& t, AccessibleId id, AtkCoordType coords)
{
    // The tree's bounds are on the screen; this finds the rectangle whose corner is to be
    // subtracted from them. For window coordinates the loop climbs and keeps the last object below
    // the root. Where that leaves nothing, or the root, the origin is 0,0 and positions stay
    // screen positions.
    AccessibleId relative = NoAccessible;
    if (coords == ATK_XY_PARENT)
        relative = t.parent(id);
    else if (coords == ATK_XY_WINDOW)
        for (AccessibleId p = id; p != NoAccessible && p != t.root(); p = t.parent(p))
            relative = p;
    return relative == NoAccessible || relative == t.root() ? Rect{} : t.bounds(relative);
}

// With a window at 100,50 and a button in it at 130,90, window coordinates give 30,40. Each out
// pointer may be null, and an object that is gone answers zeros.
void GetExtents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    AccessibleTree* t = Tree(c);
    Rect const r = t ? t->bounds(Id(c)) : Rect{};
    Rect const origin = t ? Origin(*t, Id(c), coords) : Rect{};
    if (x)
        *x = r.left - origin.left;
    if (y)
        *y = r.top - origin.top;
    if (width)
        *width = r.width();
    if (height)
        *height = r.height();
}

AtkObject* RefAccessibleAtPoint(AtkComponent* c, gint x, gint y, AtkCoordType coords)
{
    AccessibleTree* t = Tree(c);
    if (!t)
        return nullptr;
    // The reverse of GetExtents: the origin is added to get back to the screen, so 30,40 in a
    // window at 100,50 looks up 130,90.
    Rect const origin = Origin(*t, Id(c), coords);
    AccessibleId const at = t->at_point({x + origin.left, y + origin.top});
    AtkObject* found = at == NoAccessible ? nullptr : Of(ATK_OBJECT(c))->bridge->object(at);
    return found ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

gboolean GrabFocus(AtkComponent* c)
{
    AccessibleTree* t = Tree(c);
    return t && t->grab_focus(Id(c));
}

// The same test as in NewObject, which stores the layer in the object: a direct child of the root
// is a window.
AtkLayer GetLayer(AtkComponent* c)
{
    AccessibleTree* t = Tree(c);
    return t && t->parent(Id(c)) == t->root() ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void InitComponent(AtkComponentIface* iface)
{
    iface->get_extents = GetExtents;
    iface->ref_accessible_at_point = RefAccessibleAtPoint;
    iface->grab_focus = GrabFocus;
    iface->get_layer = GetLayer;
}

// ---------------------------------------------------------------------------------------------
// AtkText: UTF-8 text, offsets in characters.

std::optional<AccessibleText> TextOf(gpointer o)
{
    // A fresh copy for each call, so one call works on one consistent text even if the next finds
    // another. None means the object is gone or has no text.
    AccessibleTree* t = Tree(o);
    return t ? t->text(Id(o)) : std::nullopt;
}

// Characters, not bytes: "é" counts as one though UTF-8 takes two bytes for it.
gint Length(AccessibleText const& t) { return gint(g_utf8_strlen(t.text.c_str(), -1)); }

gchar* Slice(AccessibleText const& t, gint start, gint end)
{
    gint const n = Length(t);
    // A negative end means the end of the text. The end is settled first and the start then held
    // within it, as g_utf8_substring needs them in order: in "hello", 3 to -1 gives "lo", and 4 to
    // 2 becomes 2 to 2, an empty string.
    if (end < 0 || end > n)
        end = n;
    start = CLAMP(start, 0, end);
    return g_utf8_substring(t.text.c_str(), start, end);
}

// The caller frees the answer, so even the empty one is allocated.
gchar* GetText(AtkText* o, gint start, gint end)
{
    std::optional<AccessibleText> const t = TextOf(o);
    return t ? Slice(*t, start, end) : g_strdup("");
}

gint GetCharacterCount(AtkText* o)
{
    std::optional<AccessibleText> const t = TextOf(o);
    return t ? Length(*t) : 0;
}

gint GetCaretOffset(AtkText* o)
{
    std::optional<AccessibleText> const t = TextOf(o);
    return t ? t->caret : 0;
}

gunichar GetCharacterAtOffset(AtkText* o, gint offset)
{
    std::optional<AccessibleText> const t = TextOf(o);
    // The offset just past the last character, where a caret may stand, has no character and
    // answers 0.
    if (!t || offset < 0 || offset >= Length(*t))
        return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(t->text.c_str(), offset));
}

// One line of text: a character is itself, anything longer the whole line.
gchar* GetTextAtOffset(AtkText* o, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    std::optional<AccessibleText> const t = TextOf(o);
    gint const n = t ? Length(*t) : 0;
    gint s = 0, e = n;
    // In "abc", offset 1 gives 1 to 2, "b", and offset 3 gives 3 to 3, empty. Every other boundary
    // keeps 0 to n.
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) {
        s = CLAMP(offset, 0, n);
        e = MIN(s + 1, n);
    }
    *start = s;
    *end = e;
    return t ? Slice(*t, s, e) : g_strdup("");
}

// The tree has one selection at most, and one whose ends meet is only a caret and counts as none.
gint GetNSelections(AtkText* o)
{
    std::optional<AccessibleText> const t = TextOf(o);
    return t && t->selection_start != t->selection_end ? 1 : 0;
}

gchar* GetSelection(AtkText* o, gint n, gint* start, gint* end)
{
    std::optional<AccessibleText> const t = TextOf(o);
    // Without a selection both offsets are the caret's and the answer is null, which agrees with
    // GetNSelections answering 0.
    if (!t || n != 0 || t->selection_start == t->selection_end) {
        *start = *end = t ? t->caret : 0;
        return nullptr;
    }
    *start = t->selection_start;
    *end = t->selection_end;
    return Slice(*t, *start, *end);
}

// Only number 0 exists, so any other fails before the tree is asked. AddSelection, RemoveSelection
// and SetCaretOffset all come through here.
gboolean SetSelection(AtkText* o, gint n, gint start, gint end)
{
    AccessibleTree* t = Tree(o);
    return n == 0 && t && t->set_selection(Id(o), start, end);
}

gboolean AddSelection(AtkText* o, gint start, gint end) { return SetSelection(o, 0, start, end); }

// Removing means drawing the selection together at the caret: with the caret at 7 it is set to 7
// to 7, which GetNSelections then counts as none.
gboolean RemoveSelection(AtkText* o, gint n)
{
    gint const caret = GetCaretOffset(o);
    return SetSelection(o, n, caret, caret);
}

gboolean SetCaretOffset(AtkText* o, gint offset) { return SetSelection(o, 0, offset, offset); }

void InitText(AtkTextIface* iface)
{
    iface->get_text = GetText;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_n_selections = GetNSelections;
    iface->get_selection = GetSelection;
    iface->set_selection = SetSelection;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
    iface->set_caret_offset = SetCaretOffset;
}

// ---------------------------------------------------------------------------------------------
// AtkValue, in both of ATK's forms.

AccessibleValue ValueOf(gpointer o)
{
    AccessibleTree* t = Tree(o);
    std::optional<AccessibleValue> const v = t ? t->value(Id(o)) : std::nullopt;
    // An object that is gone, or that has no value, reads as a default AccessibleValue, so the
    // getters below always have something to answer.
    return v.value_or(AccessibleValue{});
}

void Double(GValue* out, double value)
{
    std::memset(out, 0, sizeof *out);   // handed in uninitialised, or initialised by ATK's own getter
    // g_value_init accepts only a value that is all zeros, hence the memset above. Nothing leaks
    // by it, as a double owns no memory.
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, value);
}

void GetCurrentValue(AtkValue* o, GValue* out) { Double(out, ValueOf(o).current); }
void GetMaximumValue(AtkValue* o, GValue* out) { Double(out, ValueOf(o).maximum); }
void GetMinimumValue(AtkValue* o, GValue* out) { Double(out, ValueOf(o).minimum); }
void GetMinimumIncrement(AtkValue* o, GValue* out) { Double(out, ValueOf(o).step); }

gboolean SetCurrentValue(AtkValue* o, GValue const* value)
{
    AccessibleTree* t = Tree(o);
    // Only a double is taken, the type the getters hand out; an integer value is refused, not
    // converted.
    if (!t || !G_VALUE_HOLDS(value, G_TYPE_DOUBLE))
        return FALSE;
    return t->set_value(Id(o), g_value_get_double(value));
}

void GetValueAndText(AtkValue* o, gdouble* value, gchar** text)
{
    if (value)
        *value = ValueOf(o).current;
    // Null tells ATK there is no wording for the value beside the number.
    if (text)
        *text = nullptr;
}

AtkRange* GetRange(AtkValue* o)
{
    AccessibleValue const v = ValueOf(o);
    // A new range that the caller frees; the last argument is its description, of which there is
    // none.
    return atk_range_new(v.minimum, v.maximum, nullptr);
}

gdouble GetIncrement(AtkValue* o) { return ValueOf(o).step; }

// This newer form has no result to give, so a refusal by the tree goes unreported, unlike in
// SetCurrentValue.
void SetValue(AtkValue* o, gdouble value)
{
    if (AccessibleTree* t = Tree(o))
        t->set_value(Id(o), value);
}

void InitValue(AtkValueIface* iface)
{
    iface->get_current_value = GetCurrentValue;
    iface->get_maximum_value = GetMaximumValue;
    iface->get_minimum_value = GetMinimumValue;
    iface->get_minimum_increment = GetMinimumIncrement;
    iface->set_current_value = SetCurrentValue;
    iface->get_value_and_text = GetValueAndText;
    iface->get_range = GetRange;
    iface->get_increment = GetIncrement;
    iface->set_value = SetValue;
}

// ---------------------------------------------------------------------------------------------
// AtkAction.

std::vector<std::string> ActionsOf(gpointer o)
{
    AccessibleTree* t = Tree(o);
    return t ? t->actions(Id(o)) : std::vector<std::string>();
}

gboolean DoAction(AtkAction* o, gint i)
{
    AccessibleTree* t = Tree(o);
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. An index
    // past the last action is left to the tree to judge.
    return i >= 0 && t && t->do_action(Id(o), size_t(i));
}

gint GetNActions(AtkAction* o) { return gint(ActionsOf(o).size()); }

const gchar* GetActionName(AtkAction* o, gint i)
{
    std::vector<std::string> const actions = ActionsOf(o);
    // The vector dies on return, so a pointer into it would dangle. An interned string lives as
    // long as the process, and the same name gives the same pointer, so repeated calls add
    // nothing.
    return i >= 0 && size_t(i) < actions.size() ? g_intern_string(actions[size_t(i)].c_str()) : nullptr;
}

void InitAction(AtkActionIface* iface)
{
    iface->do_action = DoAction;
    iface->get_n_actions = GetNActions;
    iface->get_name = GetActionName;
    // The tree has one name for each action, so it serves as the localized one too.
    iface->get_localized_name = GetActionName;
}

void InitWindow(AtkWindowIface*) {}   // its signals alone

// ---------------------------------------------------------------------------------------------
// The types.

void ClassInit(gpointer klass, gpointer)
{
    // Runs once for each type TypeFor registers. All derive straight from AtkObject, so each run
    // stores the same parent, and Finalize can use one variable for them all.
    object_parent_class = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_parent = GetParent;
    atk->get_n_children = GetNChildren;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->get_role = GetRole;
    atk->ref_state_set = RefStateSet;
    atk->ref_relation_set = RefRelationSet;
    atk->get_attributes = GetAttributes;
}

// Lets each Init function keep its own interface type while GLib gets the generic pointer it
// stores. There is no finalizer and no data, as the functions fill the table with constants.
template<class Iface>
void AddInterface(GType type, GType iface_type, void (*init)(Iface*))
{
    GInterfaceInfo const info{reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(init)), nullptr,
                              nullptr};
    g_type_add_interface_static(type, iface_type, &info);
}

// The type of objects with the given interfaces beside AtkComponent, registered once.
enum Extra : unsigned { None = 0, WithText = 1, WithValue = 2, WithAction = 4, WithWindow = 8 };

// One type for each combination of the Extra bits, 0 to 15, registered when first needed. A
// top-level window with text is 1 + 8 = 9, kept in types[9]. A type cannot be registered twice
// under a name, so the number goes into the name and the result is cached.
GType TypeFor(unsigned extras)
{
    static GType types[16] = {};
    if (types[extras])
        return types[extras];
    GTypeInfo info{};
    // The types add no class members of their own, but their instances are the larger Object.
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = ClassInit;
    info.instance_size = sizeof(Object);
    std::string const name = "ChromoringAccessible" + std::to_string(extras);
    GType const type = g_type_register_static(ATK_TYPE_OBJECT, name.c_str(), &info, GTypeFlags(0));
    // Interfaces must be on the type before its first instance is made, so all are added here,
    // before the type is handed out.
    AddInterface<AtkComponentIface>(type, ATK_TYPE_COMPONENT, InitComponent);
    if (extras & WithText)
        AddInterface<AtkTextIface>(type, ATK_TYPE_TEXT, InitText);
    if (extras & WithValue)
        AddInterface<AtkValueIface>(type, ATK_TYPE_VALUE, InitValue);
    if (extras & WithAction)
        AddInterface<AtkActionIface>(type, ATK_TYPE_ACTION, InitAction);
    if (extras & WithWindow)
        AddInterface<AtkWindowIface>(type, ATK_TYPE_WINDOW, InitWindow);
    types[extras] = type;
    return type;
}

}

AtkObject* NewObject(Bridge& bridge, AccessibleId id)
{
    AccessibleTree* t = bridge.tree();
    if (!t || !t->exists(id))
        return nullptr;
    // The interfaces are settled once, from what the tree answers now, since a GObject cannot
    // change its type. Text and value are tested for being there, not for content: an empty edit
    // box still gets AtkText.
    unsigned extras = None;
    if (t->text(id))
        extras |= WithText;
    if (t->value(id))
        extras |= WithValue;
    if (!t->actions(id).empty())
        extras |= WithAction;
    if (t->parent(id) == t->root())
        extras |= WithWindow;
    auto* o = static_cast<Object*>(g_object_new(TypeFor(extras), nullptr));
    // Until both fields are set TreeOf answers null, so they come before anything that might ask
    // the object a question. The bridge pointer is borrowed; Bridge::removed clears it.
    o->bridge = &bridge;
    o->id = id;
    atk_object_initialize(&o->parent, nullptr);
    // ATK keeps a role and a layer in the object itself; they are filled in to match what GetRole
    // and GetLayer answer live.
    o->parent.role = RoleOf(*t, id);
    o->parent.layer = t->parent(id) == t->root() ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
    return &o->parent;
}

// The one gate between ATK's calls and the tree. It answers null when the object was cut off by
// Bridge::removed, when the bridge has no tree, and when the tree no longer knows the id; callers
// then give their neutral answer.
AccessibleTree* TreeOf(AtkObject* object)
{
    Object* o = Of(object);
    AccessibleTree* t = o->bridge ? o->bridge->tree() : nullptr;
    return t && t->exists(o->id) ? t : nullptr;
}

// Reads the object alone, so the id can be had even when TreeOf answers null.
AccessibleId IdOf(AtkObject* object) { return Of(object)->id; }

}
