#include "app/program.h"

#include "app/mainform.h"
#include "platform/base/cmdline.h"
#include "platform/gfx/font.h"
#include "platform/kv/runtime.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/window.h"

#include <stdexcept>
#include <string>

namespace chromoring {

Platform::Platform()
{
    m_graphics.emplace();
    ui::InitCommonControlsEx();
    InnerMessage = ui::RegisterWindowMessage("inner message");
    ResizeImageMessage = ui::RegisterWindowMessage("resize TKVImage message");
}

Platform::~Platform() = default;   // the dispatchers stop, then the drawing run-time, after every component

std::unique_ptr<ui::Application> StartApplication(std::unique_ptr<display::Display> display)
{
    auto application = std::make_unique<ui::Application>(std::move(display));
    application->set_code_page(ProgramCodePage);
    return application;
}

std::unique_ptr<TClassMainForm_1E22760> StartMainForm()
{
    std::unique_ptr<TClassMainForm_1E22760> form(new TClassMainForm_1E22760());
    form->Main->Start();
    return form;
}

namespace {

std::unique_ptr<ui::Application> OpenApplication(DisplayOpener const& open_display, ErrorLine const& errors)
{
    std::string error;
    std::unique_ptr<display::Display> screen = open_display(error);
    if (!screen) {
        errors("chromoring: " + (error.empty() ? std::string("cannot open a display") : error));
        return nullptr;
    }
    return StartApplication(std::move(screen));
}

int Run(int argc, char const* const* argv, DisplayOpener const& open_display, ErrorLine const& errors)
{
    Platform const platform;
    // Released on the way out, on either path, after the form and before the shut-down.
    std::string const argument = base::FirstArgument(base::BuildRawCommandLine(argc, argv));

    std::unique_ptr<ui::Application> application = OpenApplication(open_display, errors);
    if (!application)
        return 1;
    if (base::IsInfoSwitch(argument)) {
        // No owner, no icon: the box stands alone, and no form is built on this path.
        ui::MessageBoxA(nullptr, InfoText, InfoCaption, 0);
        return 0;
    }

    std::unique_ptr<TClassMainForm_1E22760> form = StartMainForm();
    application->run();
    form.reset();   // the components go in reverse order, before the application
    return 0;
}

}

int RunProgram(int argc, char const* const* argv, DisplayOpener const& open_display, ErrorLine const& errors)
{
    try {
        return Run(argc, argv, open_display, errors);
    } catch (gfx::FontError const& e) {
        errors(std::string("chromoring: ") + e.what());   // it names the font it looked for
    } catch (ui::WindowError const& e) {
        errors(std::string("chromoring: cannot make the main window: ") + e.what());
    } catch (std::runtime_error const& e) {
        errors(std::string("chromoring: ") + e.what());   // the screen refused what it must give
    }
    return 1;
}

}
