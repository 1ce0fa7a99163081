// The system's metrics: the screen's size, the frame's widths, the double-click's time and place.

#include "platform/ui/application.h"

#include "platform/ui/internal.h"

namespace ui {

int GetSystemMetrics(int index)
{
    switch (index) {
    // The screen size is the one metric read from the running application, at each call; without
    // an application it is 0, while the others are constants that need none.
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        Application::Impl* a = app_or_null();
        if (!a)
            return 0;
        Size const s = a->display->screen_size();
        return index == SM_CXSCREEN ? s.width : s.height;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDOUBLECLK:
    // Both axes share one constant, so the double-click area is square.
    case SM_CYDOUBLECLK: return kDoubleClickWidth;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    // An unknown index answers 0, just as the screen size does without an application.
    default: return 0;
    }
}

uint32_t GetDoubleClickTime() { return kDoubleClickTime; }

}
