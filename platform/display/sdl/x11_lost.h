#pragma once
// What happens when the X server goes away under a running program.

namespace display {

// From now on, a broken connection to the X server ends the process within the failing
// call: one line on standard error naming the display, exit code 1. Xlib would otherwise
// print several lines of its own, and a program that waits for events must never hang.
void EndProcessOnLostX11Connection();

}
