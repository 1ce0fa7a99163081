/*
 * Builds a small form through the window system, then lets a test alter its two controls and run
 * the pending work with settle().
 */
#include "tests/e2e_win/msaa_form.h"

#include "platform/display/factory.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include <string>

namespace msaa_test {

struct Form::Parts {
    std::unique_ptr<ui::Application> app;
    ui::Window* label = nullptr;
    ui::Window* box = nullptr;
};

Form::Form()
    : m(std::make_unique<Parts>())
{
    std::string why;
    std::unique_ptr<display::Display> screen = display::open_display(why);
    // Leaves app and both pointers null, so opened() answers false; the methods that change the
    // form dereference them unchecked and need opened() to be true first.
    if (!screen)
        return;
    m->app = std::make_unique<ui::Application>(std::move(screen));
    m->app->set_title(kTitle);
    ui::InitCommonControlsEx();
    uint32_t const frame = ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_VISIBLE;
    ui::Window* main = ui::CreateWindowEx(0, "window", kTitle, frame, base::Rect::from_size(100, 100, 240, 120), nullptr);
    uint32_t const child = ui::WS_CHILD | ui::WS_VISIBLE;
    m->label = ui::CreateWindowEx(0, "STATIC", "Colour", child, base::Rect::from_size(10, 10, 45, 20), main);
    // Starts at x 60, five pixels past the label's right edge (10 + 45), and has no text of its
    // own.
    m->box = ui::CreateWindowEx(0, "EDIT", "", child | ui::WS_TABSTOP, base::Rect::from_size(60, 10, 80, 24), main);
    settle();
}

// Defaulted here, where Parts is complete, because unique_ptr cannot delete an incomplete type.
Form::~Form() = default;

bool Form::opened() const { return m->app && m->box; }
void Form::relabel(std::string_view text) { m->label->set_text(text); }
void Form::set_box_text(std::string_view text) { m->box->set_text(text); }
void Form::focus_box() { ui::SetFocus(m->box); }
void Form::settle() { m->app->run_until_idle(); }

}
