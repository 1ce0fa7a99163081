#pragma once
// Where a window stands: the native frame of each kind of window, the densities of the screen
// and of a window's monitor, and a place centred on a point inside the work area.

#include "platform/display/win32/system.h"

namespace display::win32 {

DWORD StyleOf(WindowSpec::Kind kind);
DWORD ExStyleOf(WindowSpec::Kind kind);

// The density of the screen the windows open on: the primary monitor's.
int ScreenDpi();
// The density of the monitor the window is on: the manifest makes the program aware of each.
int WindowDpi(HWND hwnd);

// The outer size of a client of the given device size with the native frame at a density.
SIZE FramedSize(Size client, DWORD style, DWORD ex_style, int dpi);

RECT WorkArea();
// The outer rectangle of a client of the given device size with the native frame, centred on
// centre and kept inside the work area.
RECT Place(Size client, DWORD style, DWORD ex_style, int dpi, POINT centre);

}
