/* Presses a mouse button on a window the moment it maps, before its program can have done much
 * more than map it: press_at_map TITLE X Y BUTTON
 *
 * Selects the root window's substructure notifications, prints "ready" once they are selected,
 * then waits for the MapNotify of a top-level window titled exactly TITLE and at once moves the
 * pointer to (X, Y) of that window and presses and releases BUTTON through XTest. Exit status:
 * 0 pressed, 1 no such window within 20 s, 2 bad usage or no X server.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int titled(Display* display, Window window, char const* title)
{
    char* name = NULL;
    int const same = XFetchName(display, window, &name) && name && strcmp(name, title) == 0;
    XFree(name);
    return same;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: press_at_map TITLE X Y BUTTON\n");
        return 2;
    }
    char const* title = argv[1];
    int const x = atoi(argv[2]), y = atoi(argv[3]);
    unsigned const button = (unsigned)atoi(argv[4]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "press_at_map: cannot open the display\n");
        return 2;
    }
    Window const root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);

    time_t const deadline = time(NULL) + 20;
    while (time(NULL) < deadline) {
        if (!XPending(display)) {
            struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 1000);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect || !titled(display, event.xmap.window, title))
            continue;
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(display, event.xmap.window, root, x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    fprintf(stderr, "press_at_map: no window titled \"%s\" mapped within 20 s\n", title);
    return 1;
}
