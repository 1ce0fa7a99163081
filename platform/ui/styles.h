/*
 * Names the bits that are ORed into a window's style words and tested with &. Window style,
 * extended style and class style are separate words whose values overlap, so a constant tested
 * against the wrong word matches an unrelated bit. In the window style, the control styles here
 * stay in the low 16 bits and are read by the control's class: SS_CENTER and BS_DEFPUSHBUTTON are
 * both 1.
 */
#pragma once
// Window, extended-window, class, static-control and push-button styles, with the window system's
// bit values. The other controls' styles (ES_*, TBS_*) live with their controls.

#include <cstdint>

namespace ui {

// Window styles.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
// Shares its bit with WS_MAXIMIZEBOX, as WS_GROUP does with WS_MINIMIZEBOX: a tab stop on a
// control, a title-bar box on a captioned window. The bit alone cannot tell which is meant.
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;    // the sizing border
inline constexpr uint32_t WS_SIZEBOX = WS_THICKFRAME;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
// Two bits, so test (style & WS_CAPTION) == WS_CAPTION; a merely nonzero result also fits a window
// with just WS_BORDER.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;       // WS_BORDER | WS_DLGFRAME
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
// Painting cuts visible children out of the window's region, so invalidating the window leaves
// them alone unless the caller asks to uncover.
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Extended window styles.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;
inline constexpr uint32_t WS_EX_LAYERED = 0x00080000;

// Class styles.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;           // presses close in time and place become double-clicks
inline constexpr uint32_t CS_OWNDC = 0x0020;
inline constexpr uint32_t CS_PARENTDC = 0x0080;

// Static-control styles.
inline constexpr uint32_t SS_LEFT = 0x0000;
inline constexpr uint32_t SS_CENTER = 0x0001;
inline constexpr uint32_t SS_RIGHT = 0x0002;
inline constexpr uint32_t SS_ICON = 0x0003;
inline constexpr uint32_t SS_SIMPLE = 0x000B;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0x000C;
// The low five bits hold one number, not flags: SS_ICON (3) equals SS_CENTER | SS_RIGHT, so mask
// first, then compare.
inline constexpr uint32_t SS_TYPEMASK = 0x001F;
inline constexpr uint32_t SS_NOPREFIX = 0x0080;
inline constexpr uint32_t SS_NOTIFY = 0x0100;            // mouse input and double-clicks reach the control
inline constexpr uint32_t SS_CENTERIMAGE = 0x0200;
inline constexpr uint32_t SS_SUNKEN = 0x1000;

// Push-button styles.
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr uint32_t BS_TYPEMASK = 0x000F;

}
