#pragma once
// The main-form class: a plain class without a window of its own that builds the program's
// whole window. Its constructor creates the main window and every component on it in a fixed
// order with their settings, links them, and leaves the main window hidden until its Start;
// its destructor frees the components in the reverse order.

#include "chromoring/chromoring.h"
#include "platform/kv/edit.h"
#include "platform/kv/hub.h"
#include "platform/kv/image.h"
#include "platform/kv/label.h"
#include "platform/kv/mainform.h"
#include "platform/kv/trackbar.h"

#include <memory>

namespace chromoring {

class TClassMainForm_1E22760 {
public:
    TClassMainForm_1E22760();
    virtual ~TClassMainForm_1E22760();
    TClassMainForm_1E22760(TClassMainForm_1E22760 const&) = delete;
    TClassMainForm_1E22760& operator=(TClassMainForm_1E22760 const&) = delete;

    // The components, in the order of their creation; the destructor frees them in the reverse
    // order by this order of declaration.
    std::unique_ptr<kv::TKVMainForm> Main;
    std::unique_ptr<TKVChromoring> Circle;
    std::unique_ptr<kv::TKVImage> Swatch;
    std::unique_ptr<kv::TKVEdit> RedEdit;
    std::unique_ptr<kv::TKVEdit> GreenEdit;
    std::unique_ptr<kv::TKVEdit> BlueEdit;
    std::unique_ptr<kv::TKVEdit> HexEdit;
    std::unique_ptr<kv::TKVHub> ReadoutHub;
    std::unique_ptr<kv::TKVHub> ColorHub;
    std::unique_ptr<kv::TKVLabel> RedLabel;
    std::unique_ptr<kv::TKVLabel> GreenLabel;
    std::unique_ptr<kv::TKVLabel> BlueLabel;
    std::unique_ptr<kv::TKVTrackBar> BrightnessBar;
};

// The program's one instance, set by its constructor before any component exists and again
// by the entry point; never cleared.
extern TClassMainForm_1E22760* ClassMainForm_1E22760;

}
