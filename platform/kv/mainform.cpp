/*
 * Runs a program's top-level window from creation to close. Init creates it and, for the first
 * form, also dresses the application window; Start makes the dispatchers live and runs the start
 * handlers, one of which, registered at construction, fires onStart and shows the window. A close
 * request asks CanClose, then fires onClose, stops the dispatchers and ends the application. Init
 * must come before Start, or there is no window to show.
 */
#include "platform/kv/mainform.h"

#include "platform/ui/application.h"

namespace kv {

TKVMainForm::TKVMainForm()
    : TKVWin(nullptr)
    , m_start(RegisterStartHandler([this] {
        Fire(onStart, NullData());
        // A start handler may have closed the form's window.
        if (Control && Visible)
            Control->show();
    }))
{
}

TKVMainForm::~TKVMainForm() = default;

ui::Window* TKVMainForm::CreateControl(ui::Window*)
{
    ui::Application* app = ui::Application::current();
    if (!app)
        throw ui::WindowError("a main form needs a running application");
    uint32_t style = ui::WS_OVERLAPPEDWINDOW | ui::WS_CLIPCHILDREN | ui::WS_CLIPSIBLINGS;
    uint32_t ex = ui::WS_EX_WINDOWEDGE;
    if (FrameKind == FrameKindFixed) {
        style = (style & ~(ui::WS_THICKFRAME | ui::WS_MAXIMIZEBOX)) | ui::WS_CAPTION | ui::WS_MINIMIZEBOX;
        ex &= ~(ui::WS_EX_DLGMODALFRAME | ui::WS_EX_TOOLWINDOW | ui::WS_EX_WINDOWEDGE);
    }
    // Asked before the window is made; Init relies on the answer once the base has called
    // CreateControl.
    m_first = app->main_window() == nullptr;
    ui::Window* w = ui::CreateWindowEx(ex, "window", Title, style, {}, &app->application_window());
    if (w && m_first)
        app->set_main_window(w);
    return w;
}

void TKVMainForm::Init()
{
    TKVWin::Init();   // the window took its title when CreateControl made it
    if (m_first) {
        ui::Application& app = *ui::Application::current();
        app.set_title(Title);
        if (!Icon.empty())
            app.set_icons(Icon);
    }
    Control->set_keyboard_navigation(KeyboardNavigation);
    if (CenterOnScreen) {
        // A form 800 pixels wide on a 1920 pixel screen gets x = (1920 - 800) / 2 = 560.
        int const x = (ui::GetSystemMetrics(ui::SM_CXSCREEN) - Width) / 2;
        int const y = (ui::GetSystemMetrics(ui::SM_CYSCREEN) - Height) / 2;
        Control->move(x, y, Width, Height);
    }
}

void TKVMainForm::Start()
{
    if (ui::Application* app = ui::Application::current())
        app->application_window().show(Visible);
    // Live before the handlers run, since Fire drops events while the dispatchers are inert.
    Dispatch::start();
    RunStartHandlers();
}

std::optional<LRESULT> TKVMainForm::ControlMessage(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg != ui::WM_CLOSE)
        return TKVWin::ControlMessage(msg, wparam, lparam);
    if (ToInteger(ReadPin(CanClose)) != 0)
        return 0;   // refused: the window stays
    // Must precede the stop below, after which Fire would drop it.
    Fire(onClose, NullData());
    // Nothing reaches any component from here on, not even while the windows are destroyed.
    Dispatch::stop();
    if (ui::Application* app = ui::Application::current())
        app->terminate(0);
    return std::nullopt;   // the window's own close handling destroys it
}

}
