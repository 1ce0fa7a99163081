#pragma once
// What happens when the X server goes away under a running program.

namespace display {

// From now on, a broken connection to the X server ends the process within the failing
// call: one line on standard error naming the display, exit code 1. Xlib would otherwise
// print several lines of its own, and a program that waits for events must never hang.
// A wake-up event that reaches a window destroyed a moment before is ignored rather than fatal.
void EndProcessOnLostX11Connection();

}
