#pragma once
// The static control, class "STATIC": its window text drawn in its font and text colour on its
// background colour, aligned by SS_LEFT, SS_CENTER or SS_RIGHT and broken between words to fit
// its width, or one line per line of text with SS_LEFTNOWORDWRAP and SS_SIMPLE. Without
// SS_NOPREFIX an '&' underlines the character after it and "&&" shows one '&'. Other types
// (icons, frames, pictures) draw nothing but their background.
//
// Without SS_NOTIFY the control lets the mouse through to what lies below it, as a caption
// does; with it the control takes mouse input, and a quick second click is a double-click.
// A listener that paints replaces the caption drawing (a component drawing its
// own picture in a static control), while the background is still erased first.
//
// The SS_* styles are in platform/ui/styles.h.

#include "platform/ui/controls/controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A caption as a static control shows it: with prefixes, each '&' is taken out and marks the
// character after it, "&&" shows one '&', and a lone '&' at the end shows nothing.
struct ShownCaption {
    std::string text;
    std::vector<size_t> underlined;   // positions in text of the characters a '&' marks
};
ShownCaption StripPrefixes(std::string_view caption, bool prefixes);

class StaticControl : public TextControl {
public:
    bool wants_double_clicks() const override;
    bool transparent_to_mouse() const override;
    void describe(AccessibleFacts& facts) const override;   // a label: its caption as shown

protected:
    LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_paint(gfx::Dc& dc) override;
    void on_text_changed() override { invalidate(); }
};

// Registers "STATIC"; InitCommonControlsEx does it with the other standard controls.
void RegisterStaticClass();

}
