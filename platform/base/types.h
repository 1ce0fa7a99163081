#pragma once
// The window system's own value types, shared by every layer.

#include <cstdint>

// On Windows these are the very types <windows.h> declares, so that a backend can include both
// (ours first or its first: the names below that <windows.h> makes macros are written so that
// neither order breaks them).
#if defined(_WIN32)
typedef unsigned long COLORREF;
typedef unsigned int UINT;
#if defined(_WIN64)
typedef unsigned long long WPARAM;
typedef long long LPARAM;
typedef long long LRESULT;
#else
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;
#endif
#else
using COLORREF = uint32_t;   // red in bits 0-7, green 8-15, blue 16-23; top bit set: a system colour
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;
#endif

#ifndef CLR_INVALID
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
#endif

// The parentheses keep <windows.h>'s function-like macros of the same names out of the
// declarations; either spelling gives the same value.
constexpr COLORREF (RGB)(uint8_t red, uint8_t green, uint8_t blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr uint8_t (GetRValue)(COLORREF c) { return uint8_t(c); }
constexpr uint8_t (GetGValue)(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t (GetBValue)(COLORREF c) { return uint8_t(c >> 16); }

constexpr uint16_t (LOWORD)(uintptr_t v) { return uint16_t(v & 0xFFFF); }
constexpr uint16_t (HIWORD)(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }
constexpr LPARAM (MAKELPARAM)(uint16_t low, uint16_t high) { return LPARAM(uint32_t(low) | (uint32_t(high) << 16)); }
// Mouse coordinates travel as 16-bit signed halves of the message parameter.
constexpr int (GET_X_LPARAM)(LPARAM l) { return int16_t((LOWORD)(uintptr_t(l))); }
constexpr int (GET_Y_LPARAM)(LPARAM l) { return int16_t((HIWORD)(uintptr_t(l))); }

namespace base {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// A half-open rectangle: left and top inside, right and bottom outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    constexpr Rect intersect(Rect o) const
    {
        Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
               right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
        return r.empty() ? Rect{} : r;
    }
    static constexpr Rect from_size(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    friend bool operator==(Rect, Rect) = default;
};

}
