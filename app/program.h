#pragma once
// The program's run from start to end: the platform's start-up, the first argument, then
// either the information box or the main form with its message loop, and the shut-down.

#include "platform/base/types.h"
#include "platform/display/display.h"
#include "platform/gfx/session.h"
#include "platform/kv/runtime.h"
#include "platform/ui/application.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace chromoring {

// The caption and text of the information box. The text is the program's own Windows-1251
// bytes ("Сделано в Kavlet.", made in Kavlet); only the display's edge turns it into UTF-8.
inline constexpr char InfoCaption[] = "Kavlet Info";
inline constexpr char InfoText[] = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Kavlet.";

// The code page of every text the program gives the window system.
inline constexpr int ProgramCodePage = 1251;

class TClassMainForm_1E22760;

// The platform's start-up, which runs before the entry point looks at its argument: the
// component runtime with both dispatchers inert, the drawing run-time, the standard controls
// and the program's registered messages. Destroying it is the shut-down, in the reverse order.
// The display is not part of it: it opens only once the run needs a window or the message box.
// Faces open when a text is first measured: a machine without a usable font is told so
// (gfx::FontError) as the form's labels are sized, before the form is shown.
class Platform {
public:
    Platform();
    ~Platform();
    Platform(Platform const&) = delete;
    Platform& operator=(Platform const&) = delete;

    // Registered on purpose, as the program's start-up always registers them, although nothing
    // in the program sends or reads them: the names keep their numbers for the run.
    UINT InnerMessage = 0;         // "inner message"
    UINT ResizeImageMessage = 0;   // "resize TKVImage message"

private:
    std::optional<gfx::GraphicsSession> m_graphics;   // started after the dispatchers, stopped last
    kv::RuntimeScope m_runtime;                       // the dispatchers inert: nothing fired while the form is built reaches anyone
};

// The start every run shares, after the platform's start-up, whatever display it is given: the
// real program's on the screen, the headless tools' in memory. The window system on the
// display, in the program's code page:
std::unique_ptr<ui::Application> StartApplication(std::unique_ptr<display::Display> display);
// and then, unless the run only shows the information box, the main form built and linked, and
// started: its start event fired and its window shown. Freeing it (through its virtual
// destructor) frees its components in the reverse order of their creation.
std::unique_ptr<TClassMainForm_1E22760> StartMainForm();

// Opens the screen for the windows and the message box; answers null with error set to one
// line saying why there is none.
using DisplayOpener = std::function<std::unique_ptr<display::Display>(std::string& error)>;

// Takes the one line of a failed start-up, without its line end. The program's own writes it
// with the C library's stdio: the C++ streams would cost the start-up their locale's set-up.
using ErrorLine = std::function<void(std::string const& line)>;

// The whole run; answers the process's exit code: 0 once the information box is dismissed or
// the main window has closed, non-zero after a failed start-up, which says why in one line.
// The display is opened only once a window or the box is needed.
int RunProgram(int argc, char const* const* argv, DisplayOpener const& open_display, ErrorLine const& errors);

}
