#include "platform/ui/message_box.h"

#include "platform/ui/accessible.h"
#include "platform/ui/internal.h"
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace ui {

namespace {

// The standard box's measures, in the window system's pixels.
constexpr int kMarginX = 12;               // the text from the left and the right edge
constexpr int kMarginY = 11;               // the text from the top, the button from the bottom
constexpr int kGap = 11;                   // between the text and the button
constexpr Size kButton{75, 23};
constexpr int kTextId = 0xFFFF;            // the text's static control answers to no command
constexpr uint32_t kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr uint32_t kExStyle = WS_EX_DLGMODALFRAME;
constexpr uint32_t kTextStyle = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr uint32_t kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

// The box listens to its button for Escape, a dialog's cancel wherever the focus is.
class BoxWindow : public Window, private WindowListener {
public:
    int* answer = nullptr;   // where the answer goes: the box itself is gone once it is known

    void listen_to(Window& control) { control.set_listener(this); }

    // A message box: a screen reader reads its text as it appears.
    void describe(AccessibleFacts& facts) const override
    {
        Window::describe(facts);
        facts.role = AccessibleRole::Alert;
    }

protected:
    LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
            dismiss();
            return 0;
        }
        return def_window_proc(msg, wparam, lparam);
    }
    // Keys reach the box itself while no control has the focus.
    void on_key(KeyEvent const& e) override
    {
        if (e.down && (e.vk == VK_RETURN || e.vk == VK_ESCAPE))
            dismiss();
    }
    bool on_close() override
    {
        dismiss();
        return true;
    }

private:
    void key(Window&, KeyEvent const& e) override
    {
        if (e.down && e.vk == VK_ESCAPE)
            dismiss();
    }

    // With only an OK button, every way out answers OK.
    void dismiss()
    {
        if (answer)
            *answer = IDOK;
        DestroyWindow(this);
    }
};

struct Layout {
    Rect outer;      // on the screen
    Rect text;       // in the client area
    Rect button;
};

// The title bar's room for the caption: in bold, beside the window's icon and the three buttons
// a window manager commonly puts there, each about a caption high, and the space around them.
int caption_room(gfx::Font const& font, std::string_view caption)
{
    std::shared_ptr<gfx::Font const> const bold = gfx::Font::get({"MS Sans Serif", 8, gfx::FontBold, font.charset()});
    return bold->text_extent(caption).width + 5 * GetSystemMetrics(SM_CYCAPTION);
}

// As wide as the text (wrapped at five eighths of the screen), the button or the title bar asks,
// and as high as the text and the button below it; centred on the screen.
Layout lay_out(gfx::Font const& font, std::string_view text, std::string_view caption, Size screen)
{
    int const wrap = std::max(kButton.width, screen.width * 5 / 8 - 2 * kMarginX);
    Size const extent = WrappedTextExtent(font, text, wrap);
    int const width = std::max({extent.width, kButton.width, caption_room(font, caption)}) + 2 * kMarginX;
    int const button_top = kMarginY + extent.height + kGap;
    int const height = button_top + kButton.height + kMarginY;
    Rect const outer = AdjustWindowRectEx({0, 0, width, height}, kStyle, kExStyle);
    Layout l;
    l.outer = Rect::from_size((screen.width - outer.width()) / 2, (screen.height - outer.height()) / 2, outer.width(),
                              outer.height());
    l.text = Rect::from_size(kMarginX, kMarginY, extent.width, extent.height);
    l.button = Rect::from_size((width - kButton.width) / 2, button_top, kButton.width, kButton.height);
    return l;
}

BoxWindow& make_box(Window* owner, std::string_view text, std::string_view caption, int code_page)
{
    if (!FindClass(DIALOG_CLASS))
        RegisterClass(WindowClass::of<BoxWindow>(DIALOG_CLASS));
    std::shared_ptr<gfx::Font const> const& font = DialogFont(charset_of_code_page(code_page));
    Layout const l = lay_out(*font, text, caption, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    auto* box = dynamic_cast<BoxWindow*>(CreateWindowEx(kExStyle, DIALOG_CLASS, caption, kStyle, l.outer, owner));
    if (!box)
        throw WindowError("the dialog class does not make message boxes");
    box->set_keyboard_navigation(true);
    Window* label = CreateWindowEx(0, "STATIC", text, kTextStyle, l.text, box, kTextId);
    Window* ok = CreateWindowEx(0, "BUTTON", "OK", kButtonStyle, l.button, box, IDOK);
    label->set_font(font, false);
    ok->set_font(font, false);
    box->listen_to(*ok);
    box->show();
    SetFocus(ok);
    return *box;
}

}

int ShowMessageBox(Window* owner, std::string_view text, std::string_view caption, UINT)
{
    Application* application = Application::current();
    if (!application)
        return 0;
    Window* const top = IsWindow(owner) ? owner->top_level() : nullptr;
    BoxWindow& box = make_box(top, text, caption, application->code_page());
    int answer = 0;
    box.answer = &answer;
    if (!application->run_modal(box))
        DestroyWindow(&box);   // the application ended under it
    return answer;
}

int MessageBoxA(Window* owner, char const* text, char const* caption, UINT type)
{
    Application::Impl* a = app_or_null();
    if (!a)
        return 0;
    // The window system's own caption for a box without one.
    std::string_view const caption_bytes = caption ? caption : "Error";
    std::string_view const text_bytes = text ? text : "";
    Window* const top = IsWindow(owner) ? owner->top_level() : nullptr;
    display::WindowId const owner_id = top ? state(*top).display_id : display::NoWindow;
    if (a->display->native_message_box(owner_id, caption_bytes, text_bytes, a->code_page))
        return IDOK;
    return ShowMessageBox(top, text_bytes, caption_bytes, type);
}

}
