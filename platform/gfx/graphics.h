#pragma once
// The vector drawing the colour circle uses: solid pies and ellipses, one-pixel outlines and lines,
// with or without anti-aliasing, on a device context.
//
// Integer coordinates are pixel centres: a one-pixel horizontal line at y = 74 covers row 74 alone,
// and the ellipse in (0, 0, 148, 148) is the circle of radius 74 around pixel (74, 74). Angles are in
// degrees, growing clockwise on screen from the direction to the right. With smoothing off a pixel
// belongs to a shape when its centre is inside, and takes the colour as it stands; with
// anti-aliasing the colour is mixed with the pixels underneath by its alpha and by coverage.

#include "platform/gfx/dc.h"

#include <cstdint>

namespace gfx {

using ARGB = uint32_t;                        // alpha 24-31, red 16-23, green 8-15, blue 0-7

enum class SmoothingMode : int { Default = 0, HighSpeed = 1, HighQuality = 2, None = 3, AntiAlias = 4 };

class SolidBrush {
public:
    explicit SolidBrush(ARGB colour) : m_colour(colour) {}
    void set_color(ARGB colour) { m_colour = colour; }
    ARGB color() const { return m_colour; }

private:
    ARGB m_colour;
};

class Pen {
public:
    Pen(ARGB colour, float width = 1.0f) : m_colour(colour), m_width(width) {}
    void set_color(ARGB colour) { m_colour = colour; }
    ARGB color() const { return m_colour; }
    float width() const { return m_width; }   // world units; 0 or less draws one pixel wide

private:
    ARGB m_colour;
    float m_width;
};

// Draws into a device context, honouring its viewport origin and clip as they are at each call.
// A rectangle of zero or negative width or height draws nothing.
class Graphics {
public:
    explicit Graphics(Dc& dc);                // smoothing off
    ~Graphics();
    Graphics(Graphics const&) = delete;
    Graphics& operator=(Graphics const&) = delete;

    void set_smoothing_mode(SmoothingMode mode) { m_mode = mode; }

    // The sector of the ellipse inscribed in the rectangle, from start over sweep degrees
    // (measured as true directions from the centre; a sweep of 360 or more is the whole ellipse).
    void fill_pie(SolidBrush const& brush, float x, float y, float width, float height, float start_deg, float sweep_deg);
    // The outline of the ellipse inscribed in the rectangle.
    void draw_ellipse(Pen const& pen, int x, int y, int width, int height);
    // A straight line with flat ends.
    void draw_line(Pen const& pen, float x1, float y1, float x2, float y2);
    void fill_ellipse(SolidBrush const& brush, float x, float y, float width, float height);

private:
    bool smooth() const { return m_mode == SmoothingMode::AntiAlias || m_mode == SmoothingMode::HighQuality; }

    Dc& m_dc;
    SmoothingMode m_mode = SmoothingMode::Default;
};

}
