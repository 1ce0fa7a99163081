#!/usr/bin/python3
"""The program read and worked the way a screen reader does, through AT-SPI (pyatspi).

Run inside a private session bus (dbus-run-session) on an X server, with a11y_test.sh:

    a11y_test.py PROGRAM CASE

Each case starts the accessibility bus's launcher (which sets AT_SPI_BUS on the root window
and owns org.a11y.Bus), says an assistive technology listens (org.a11y.Status IsEnabled), starts
the program and reads it:

    tree     the whole tree, printed: roles, names, descriptions, values and texts, states,
             bounds on the screen, the labels' relations; every object's bounds inside the window's
    focus    the window's activation, then Tab and Shift+Tab round the controls both ways and a
             click on a box and on the bar give focus events in the order the focus moves
    pick     two picks give the boxes' text-changed events (the old text out, the new in) in the
             read-outs' order and the disc's and the swatch's new descriptions; the boxes' carets
             and selections, and a selection a reader makes
    bar      the bar set through its value interface tells its value, moves the read-outs and
             draws the disc again, as a key does: keys back to the same value show the same
    info     the information box ("/ih"): its text and its button, which closes it; a reader
             hears it appear, its activation and its button's focus
    late     the program started before the accessibility bus becomes readable once it appears
    idle     after a reader has read its whole tree, the program at rest is not woken at all
    read     (for scripts/measure, with the bus already there and PROGRAM "-") waits for the
             program and reads its whole tree once, as a screen reader's first look does
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

TITLE = "Chromoring v1.0 test"
PROGRAM = sys.argv[1]
CASE = sys.argv[2]
CHILDREN = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds, until):
    """Serves the client's main loop until until() holds or the time is up; answers until()."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        if time.monotonic() > deadline:
            return until()
        time.sleep(0.01)


def start(*args, env=None):
    child = subprocess.Popen(list(args), env=env)
    CHILDREN.append(child)
    return child


def bus_property_set():
    return b"=" in subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True).stdout


def start_accessibility_bus(enable=True):
    start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately")
    if not pump(10, bus_property_set):
        fail("the accessibility bus's launcher set no AT_SPI_BUS on the root window")
    if enable:
        set_enabled(True)


def set_enabled(on):
    subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:" + ("true" if on else "false")], check=True, capture_output=True)


def find_app(name, seconds=10):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                found.append(app)
                return True
        return False

    if not pump(seconds, look):
        fail(f"no application named {name!r} on the accessibility bus within {seconds} s")
    return found[0]


def children(o):
    return [o.getChildAtIndex(i) for i in range(o.childCount)]


def states(o):
    return sorted(pyatspi.stateToString(s) for s in o.getState().getStates())


def text_of(o):
    try:
        t = o.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def value_of(o):
    try:
        v = o.queryValue()
    except NotImplementedError:
        return None
    return v


def extents(o):
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def describe(o):
    parts = [o.getRoleName(), repr(o.name)]
    if o.description:
        parts.append(f"description={o.description!r}")
    t = text_of(o)
    if t is not None:
        parts.append(f"text={t!r}")
    v = value_of(o)
    if v is not None:
        parts.append(f"value={v.currentValue:g} ({v.minimumValue:g}..{v.maximumValue:g} by {v.minimumIncrement:g})")
    parts.append("[" + " ".join(states(o)) + "]")
    if o.getRoleName() != "application":
        parts.append("at {},{} {}x{}".format(*extents(o)))
    for r in o.getRelationSet():
        kind = pyatspi.relationToString(r.getRelationType())
        targets = ", ".join(repr(r.getTarget(i).name) for i in range(r.getNTargets()))
        parts.append(f"{kind}: {targets}")
    return " ".join(parts)


def print_tree(o, depth=0):
    print("  " * depth + describe(o))
    for c in children(o):
        print_tree(c, depth + 1)


def by_name(frame, name, role=None):
    for c in children(frame):
        if c.name == name and (role is None or c.getRoleName() == role):
            return c
    fail(f"no child {name!r} ({role}) in {frame.name!r}: {[c.name for c in children(frame)]}")


def frame_of(app):
    frames = [c for c in children(app) if c.getRoleName() == "frame"]
    if len(frames) != 1:
        fail(f"the application shows {len(frames)} frames")
    return frames[0]


def window_id(title):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", f"^{title}$"], capture_output=True,
                         text=True, timeout=10).stdout.split()
    if not out:
        fail(f"no window titled {title!r}")
    return out[0]


def keys(wid, *names):
    subprocess.run(["xdotool", "key", "--window", wid, *names], check=True, timeout=10)


def click(wid, x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", wid, str(x), str(y), "click", "1"], check=True,
                   timeout=10)


class Events:
    """The events of the given kinds, as (type, source name, detail1, any_data) in order."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        data = event.any_data
        if hasattr(data, "getRoleName"):
            data = f"{data.getRoleName()} {data.name!r}"   # an object the event names: what it is
        self.seen.append((event.type, event.source.name, event.detail1, data, time.monotonic()))

    def of(self, prefix):
        return [e for e in self.seen if e[0].startswith(prefix)]

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.heard, kind)


def readouts(frame):
    return [text_of(by_name(frame, n, "entry")) for n in ("R-", "G-", "B-", "Hexadecimal value")]


def start_program(*args):
    return start(PROGRAM, *args)


def open_program():
    """The program started with an assistive technology listening: its frame and X window."""
    start_accessibility_bus()
    start_program()
    frame = frame_of(find_app(TITLE))
    return frame, window_id(TITLE)


# ---------------------------------------------------------------------------------------------


def case_tree():
    frame, wid = open_program()
    pump(5, lambda: "showing" in states(frame))
    print_tree(frame.parent)

    names = [(c.getRoleName(), c.name) for c in children(frame)]
    wanted = [("image", "Colour disc"), ("image", "Colour swatch"), ("entry", "R-"), ("entry", "G-"),
              ("entry", "B-"), ("entry", "Hexadecimal value"), ("label", "R-"), ("label", "G-"),
              ("label", "B-"), ("slider", "Brightness")]
    if names != wanted:
        fail(f"the frame's children are {names}, not {wanted}")
    for name in ("R-", "G-", "B-", "Hexadecimal value"):
        box = by_name(frame, name, "entry")
        if text_of(box) != "" or not {"read only", "focusable", "single line"} <= set(states(box)):
            fail(f"the box {name!r} is not an empty read-only box: {describe(box)}")
    for name in ("R-", "G-", "B-"):
        label, box = by_name(frame, name, "label"), by_name(frame, name, "entry")
        labelled = [r for r in box.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        label_for = [r for r in label.getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABEL_FOR]
        if not labelled or labelled[0].getTarget(0) != label or not label_for or label_for[0].getTarget(0) != box:
            fail(f"the label {name!r} and its box do not name each other")
    bar = by_name(frame, "Brightness", "slider")
    v = value_of(bar)
    if (v.minimumValue, v.maximumValue, v.currentValue, v.minimumIncrement) != (75, 255, 255, 1):
        fail(f"the bar reads {describe(bar)}")
    if "vertical" not in states(bar):
        fail("the bar is not vertical")
    swatch = by_name(frame, "Colour swatch", "image")
    if not swatch.description.startswith("red "):
        fail(f"the swatch does not describe its colour: {swatch.description!r}")

    fx, fy, fw, fh = extents(frame)
    if (fw, fh) != (354, 190):
        fail(f"the frame is {fw} x {fh}, not the window's client area")
    for c in children(frame):
        x, y, w, h = extents(c)
        if w <= 0 or h <= 0 or x < fx or y < fy or x + w > fx + fw or y + h > fy + fh:
            fail(f"{c.name!r} at {(x, y, w, h)} lies outside the window at {(fx, fy, fw, fh)}")
    disc_x, disc_y, _, _ = extents(by_name(frame, "Colour disc"))
    if (disc_x - fx, disc_y - fy) != (15, 15):
        fail(f"the disc lies at {(disc_x - fx, disc_y - fy)} in the window, not at (15, 15)")

    # And as it reads once the window is active and a colour has been picked.
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=10)
    click(wid, 90, 40)
    if not pump(10, lambda: all(readouts(frame)) and "active" in states(frame)):
        fail(f"after a pick in the active window the frame reads {describe(frame)}")
    print_tree(frame.parent)


def case_focus():
    frame, wid = open_program()
    events = Events("window:activate", "object:state-changed:focused")
    # Activated, Tab through every control and once round, Shift+Tab back the other way and
    # round again, then a click on a box and one on the bar.
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=10)
    keys(wid, *["Tab"] * 6, *["shift+Tab"] * 6)
    click(wid, 220, 62)
    click(wid, 302, 60)
    wanted = ["R-", "G-", "B-", "Hexadecimal value", "Brightness", "R-",
              "Brightness", "Hexadecimal value", "B-", "G-", "R-", "Brightness",
              "G-", "Brightness"]
    gained = lambda: [e[1] for e in events.of("object:state-changed:focused") if e[2] == 1]
    pump(10, lambda: len(gained()) >= len(wanted))
    for e in events.seen:
        print(f"{e[0]} {e[1]!r} {e[2]}")
    if not events.seen or events.seen[0][:2] != ("window:activate", TITLE):
        fail(f"the window's activation was not told first: {events.seen[:1]}")
    if "active" not in states(frame):
        fail("the frame does not say it is active")
    if gained() != wanted:
        fail(f"the focus went to {gained()}, not {wanted}")
    lost = [e[1] for e in events.of("object:state-changed:focused") if e[2] == 0]
    if lost != wanted[:-1]:
        fail(f"the focus left {lost}, not each control it had gone to in turn")
    if "focused" not in states(by_name(frame, "Brightness", "slider")):
        fail("the bar does not say it is focused")


def case_pick():
    frame, wid = open_program()
    events = Events("object:text-changed", "object:property-change:accessible-description")
    clicked = time.monotonic()
    click(wid, 90, 40)
    done = lambda: all(readouts(frame)) and len(events.of("object:text-changed:insert")) >= 4
    pump(10, done)
    first = readouts(frame)
    click(wid, 60, 120)
    pump(10, lambda: readouts(frame) != first and events.seen[-1][1] == "Colour swatch")
    for e in events.seen:
        print(f"{e[0]} {e[1]!r} {e[3]!r} after {1000 * (e[4] - clicked):.1f} ms")
    r, g, b, hexa = readouts(frame)
    if hexa != "%02X%02X%02X" % (int(b), int(g), int(r)):
        fail(f"the hexadecimal read-out {hexa} is not {r}, {g}, {b} blue first")
    # Each box told its text as it went and came, in the order the read-outs change, the
    # description of the swatch after them.
    told = [(e[0].split(":")[-1], e[1], e[3]) for e in events.of("object:text-changed")]
    wanted = [("insert", n, t) for n, t in zip(("R-", "G-", "B-", "Hexadecimal value"), first)]
    for n, old, new in zip(("R-", "G-", "B-", "Hexadecimal value"), first, (r, g, b, hexa)):
        if old != new:
            wanted += [("delete", n, old), ("insert", n, new)]
    if told != wanted:
        fail(f"the boxes told {told}, not {wanted}")
    described = [(e[1], e[3]) for e in events.of("object:property-change:accessible-description")]
    colour = lambda values: "red {}, green {}, blue {}, hexadecimal {}".format(*values)
    wanted = [(n, colour(v)) for v in (first, (r, g, b, hexa)) for n in ("Colour disc", "Colour swatch")]
    if described != wanted:
        fail(f"the descriptions told {described}, not {wanted}")
    if [events.seen[i][1] for i in (0, 5)] != ["Colour disc", "Colour swatch"]:
        fail("the disc's description is not told before the read-outs and the swatch's after them")
    for name in ("Colour disc", "Colour swatch"):
        if by_name(frame, name).description != colour((r, g, b, hexa)):
            fail(f"{name!r} describes {by_name(frame, name).description!r}")
    # A box never clicked keeps its caret at the start and nothing selected; a reader selects
    # the hexadecimal text as a drag would, and hears the caret and the selection move.
    for name in ("R-", "G-", "B-", "Hexadecimal value"):
        t = by_name(frame, name, "entry").queryText()
        if (t.caretOffset, t.getNSelections()) != (0, 0):
            fail(f"the box {name!r} has its caret at {t.caretOffset} and {t.getNSelections()} selections")
    moved = Events("object:text-caret-moved", "object:text-selection-changed")
    hex_text = by_name(frame, "Hexadecimal value", "entry").queryText()
    if not hex_text.addSelection(0, 6):
        fail("the hexadecimal box took no selection")
    pump(5, lambda: len(moved.seen) >= 2)
    for e in moved.seen:
        print(f"{e[0]} {e[1]!r} {e[2]}")
    if (hex_text.getNSelections(), hex_text.getSelection(0), hex_text.caretOffset) != (1, (0, 6), 6):
        fail(f"the hexadecimal box's selection reads {hex_text.getSelection(0)}, caret {hex_text.caretOffset}")
    if [e[0] for e in moved.seen] != ["object:text-caret-moved", "object:text-selection-changed"]:
        fail(f"the selection told {moved.seen}")


def disc_pixels(wid):
    """The disc's square of the window as the screen shows it, as RGB bytes."""
    return subprocess.run(["import", "-window", wid, "-crop", "150x150+15+15", "+repage", "rgb:-"],
                          capture_output=True, check=True, timeout=20).stdout


def case_bar():
    frame, wid = open_program()
    click(wid, 90, 40)
    pump(10, lambda: all(readouts(frame)))
    before = readouts(frame)
    disc_before = disc_pixels(wid)
    bar = by_name(frame, "Brightness", "slider")
    events = Events("object:text-changed", "object:property-change:accessible-value",
                    "object:property-change:accessible-description")
    asked = time.monotonic()
    bar.queryValue().currentValue = 200
    pump(10, lambda: events.of("object:property-change:accessible-description")[1:])
    for e in events.seen:
        print(f"{e[0]} {e[1]!r} {e[3]!r} after {1000 * (e[4] - asked):.1f} ms")
    after = readouts(frame)
    print(f"read-outs {before} -> {after}")
    if value_of(bar).currentValue != 200:
        fail(f"the bar reads {value_of(bar).currentValue} after it was set to 200")
    if max(int(x) for x in after[:3]) != 200:
        fail(f"the read-outs {after} are not the colour at brightness 200")
    if not events.seen or events.seen[0][0] != "object:property-change:accessible-value":
        fail("the bar's value change was not told before the read-outs it moved")
    if not pump(10, lambda: disc_pixels(wid) != disc_before):
        fail("the disc was not drawn again at the new brightness")
    disc_set = disc_pixels(wid)
    # As a key moves it: one line down and back up through the keyboard's way draws the same
    # disc and shows the same read-outs as the reader's set did.
    keys(wid, *["Tab"] * 5, "Down")
    pump(10, lambda: value_of(bar).currentValue == 199)
    if value_of(bar).currentValue != 199:
        fail(f"a key after the set moved the bar to {value_of(bar).currentValue}, not 199")
    keys(wid, "Up")
    if not pump(10, lambda: readouts(frame) == after and disc_pixels(wid) == disc_set):
        fail(f"at 200 again by keys the window shows {readouts(frame)} and another disc, not what the set showed")


def case_info():
    start_accessibility_bus()
    events = Events("object:children-changed:add", "window:activate", "object:state-changed:focused")
    program = start_program("/ih")
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and any(c.getRoleName() == "alert" for c in children(a)):
                found.append(a)
                return True
        return False

    if not pump(10, look):
        fail("no application with an alert on the accessibility bus")
    app = found[0]
    print_tree(app)
    box = [c for c in children(app) if c.getRoleName() == "alert"][0]
    if box.name != "Kavlet Info":
        fail(f"the box is named {box.name!r}")
    label = [c for c in children(box) if c.getRoleName() == "label"]
    button = [c for c in children(box) if c.getRoleName() == "push button"]
    if not label or label[0].name != "Сделано в Kavlet.":
        fail(f"the box's text reads {[c.name for c in label]}")
    if not button or button[0].name != "OK":
        fail("the box has no OK button")
    # It appears on the desktop, and once the window system activates it, with its keys going to
    # its button.
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id("Kavlet Info")], check=True, timeout=10)
    pump(10, lambda: events.of("object:state-changed:focused"))
    for e in events.seen:
        print(f"{e[0]} {e[1]!r} {e[2]} {e[3]!r}")
    wanted = [("object:children-changed:add", "main", "application 'Kavlet Info'"),
              ("window:activate", "Kavlet Info", "Kavlet Info"), ("object:state-changed:focused", "OK", 0)]
    if [(e[0], e[1], e[3]) for e in events.seen] != wanted:
        fail(f"a reader heard {events.seen}, not {wanted}")
    action = button[0].queryAction()
    if action.nActions != 1 or action.getName(0) != "click":
        fail("the OK button's action is not click")
    action.doAction(0)
    try:
        code = program.wait(10)
    except subprocess.TimeoutExpired:
        fail("the program did not end when OK was clicked through AT-SPI")
    if code != 0:
        fail(f"the program ended with {code}")


def case_late():
    program = start_program()
    window_id(TITLE)
    start_accessibility_bus(enable=False)
    time.sleep(0.5)
    desktop = pyatspi.Registry.getDesktop(0)
    if any(desktop.getChildAtIndex(i).name == TITLE for i in range(desktop.childCount)):
        fail("the program is on the bus while no assistive technology listens")
    set_enabled(True)
    find_app(TITLE)
    if program.poll() is not None:
        fail("the program ended")


def read_whole_tree(app):
    """Reads every object's facts and bounds (describe), as a screen reader's first look does;
    answers how many."""
    count = 0

    def walk(o):
        nonlocal count
        count += 1
        describe(o)
        for c in children(o):
            walk(c)

    walk(app)
    return count


def case_read():
    print(f"read {read_whole_tree(find_app(TITLE, 30))} objects")


def cost_so_far(pid):
    """The process's CPU time in clock ticks and its threads' context switches so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            switches += sum(int(line.split()[1]) for line in f if "ctxt_switches" in line)
    return ticks, switches


def case_idle():
    start_accessibility_bus()
    program = start_program()
    app = find_app(TITLE)
    print(f"read {read_whole_tree(app)} objects")
    # At rest nothing wakes it: no timer of its own, of GLib's or of the bridge's.
    pump(1, lambda: False)
    before = cost_so_far(program.pid)
    time.sleep(3)
    after = cost_so_far(program.pid)
    print(f"at rest for 3 s: {after[0] - before[0]} clock ticks, {after[1] - before[1]} context switches")
    if after != before:
        fail("the program woke at rest after a reader had read its tree")


def main():
    cases = {"read": case_read, "tree": case_tree, "focus": case_focus, "pick": case_pick, "bar": case_bar, "info": case_info,
             "late": case_late, "idle": case_idle}
    try:
        cases[CASE]()
    finally:
        for child in reversed(CHILDREN):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(5)
                except subprocess.TimeoutExpired:
                    child.kill()
    print(f"a11y {CASE}: ok")


if __name__ == "__main__":
    main()
