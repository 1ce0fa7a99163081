#pragma once
// The image control: a window that shows no picture and fills its client area with its
// background colour. A new colour repaints it; the same colour again does nothing. Its class
// name is its user's: the layer that makes such windows registers it under the name it uses.

#include "platform/ui/window.h"

#include <string>

namespace ui {

class ImageControl : public Window {
public:
    // The background colour, and with it the brush the client is filled with; a system colour
    // is kept as given and resolved when drawn. Answers whether the colour changed.
    bool set_color(COLORREF colour);
    COLORREF color() const { return background(); }
    void describe(AccessibleFacts& facts) const override;   // an image; its user says what it shows

protected:
    bool on_erase_background(gfx::Dc&) override { return true; }   // the paint fills it all
    void on_paint(gfx::Dc& dc) override;
};

// Registers the image control under the class name given (once is enough).
void RegisterImageClass(std::string name);

}
