#!/usr/bin/env bash
# The program under a real window manager (openbox) on a private X server:
#   wm_test.sh PROGRAM CLIPBOARD_MANAGER DESKTOP_ENTRY CASE
#   frame        the window manager frames it: a frame window around the client, frame extents
#                with a title bar, the title shown, the frame centred on the screen
#   fixed-size   neither a maximise request nor a resize request changes the client's 354 by 190
#   minimise     minimised and restored, it shows the same pixels as before
#   overlay      another window laid over it and taken away, it shows the same pixels as before
#   close        the window manager's close (WM_DELETE_WINDOW) ends it with code 0
#   clipboard    a colour copied just before the window manager closes it can still be pasted
#                afterwards, from the clipboard manager it handed the text to
#   properties   xprop shows every property a window manager and a desktop read: names, class,
#                the icon's three sizes, the fixed size, the hints, the protocols, the start-up id
# CLIPBOARD_MANAGER is a stand-in for the desktop's clipboard manager; DESKTOP_ENTRY is the
# program's desktop entry, whose StartupWMClass the window's class must match.
set -uo pipefail
program=$1
clipboard_manager=$2
desktop_entry=$3
case_name=$4
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

source "$(dirname "$0")/form.sh"
screen_w=1100 screen_h=801
startup_id="chromoring-wm-test-1_TIME0"

keep_artifact() {
    cp "$1" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/$2" 2>/dev/null
}

# openbox with its stock configuration; it has started once it names itself on the root window.
start_wm() {
    # The server must not reset when the first client to leave is the last one: the poll below
    # may connect and go before openbox connects, which then finds the server resetting.
    start_xvfb "${screen_w}x${screen_h}x24" -noreset
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    local wm=$!
    e2e_track_pid "$wm"
    local deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$wm" 2>/dev/null || fail "openbox ended at start: $(tr '\n' '|' <"$E2E_TMP/openbox.log")"
        [ $SECONDS -lt $deadline ] || fail "openbox did not start within 30 s: $(tr '\n' '|' <"$E2E_TMP/openbox.log")"
        sleep 0.05
    done
}

start_window() {
    start_wm
    DESKTOP_STARTUP_ID=$startup_id "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20)
    wait_until_viewable "$wid" 10
    # The frame is complete once the window manager has said how large it is.
    local deadline=$((SECONDS + 10))
    until xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
        [ $SECONDS -lt $deadline ] || fail "openbox set no _NET_FRAME_EXTENTS on the window within 10 s"
        sleep 0.05
    done
}

# The client has drawn itself: two screenshots in a row agree, and they show more than a plain
# background.
wait_for_painted() {
    local a=$E2E_TMP/paint-a.png b=$E2E_TMP/paint-b.png deadline=$((SECONDS + 10))
    client_shot "$a"
    while :; do
        sleep 0.1
        client_shot "$b"
        [ "$(differing_pixels "$a" "$b")" = 0 ] && [ "$(convert "$b" -format '%k' info:)" -gt 2 ] && return 0
        [ $SECONDS -lt $deadline ] || fail "the client did not finish drawing itself within 10 s"
        mv "$b" "$a"
    done
}

frame_of() {   # the client's parent: the window manager's frame
    xwininfo -children -id "$1" | awk '/Parent window id:/ { print $4 }'
}

wm_state() {   # Normal, Iconic or nothing
    xprop -id "$wid" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }'
}

wait_for() {   # CONDITION-COMMAND WHAT [S]
    local deadline=$((SECONDS + ${3:-10}))
    until eval "$1"; do
        [ $SECONDS -lt $deadline ] || fail "waited ${3:-10} s for $2"
        sleep 0.05
    done
}

# The client area, cut out of a screenshot of the whole screen (what a person sees, covered
# parts included).
client_shot() {   # FILE
    local g x y w h
    g=$(client_geometry "$wid")
    read -r x y w h <<<"$g"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1" 2>/dev/null || fail "cannot take a screenshot"
}

differing_pixels() {   # A B
    compare -metric AE "$1" "$2" null: 2>&1
}

# The client shows the reference's pixels again, once it has repainted.
expect_pixels_back() {   # REFERENCE WHAT
    local now=$E2E_TMP/now.png deadline=$((SECONDS + 10)) n
    while :; do
        client_shot "$now"
        n=$(differing_pixels "$1" "$now")
        [ "$n" = 0 ] && return 0
        if [ $SECONDS -ge $deadline ]; then
            keep_artifact "$1" "wm_test_${case_name}_before.png"
            keep_artifact "$now" "wm_test_${case_name}_after.png"
            fail "$2: $n pixels of the client still differ from before after 10 s"
        fi
        sleep 0.1
    done
}

# The window manager handles a client's requests in order: once a later request shows, the
# earlier ones have been dealt with.
wm_settled() {
    wmctrl -i -r "$wid" -b add,above || fail "wmctrl could not send a request"
    wait_for "xprop -id $wid _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" "openbox to raise the window above others"
}

expect_client_size() {   # WHAT
    local g x y w h
    g=$(client_geometry "$wid")
    read -r x y w h <<<"$g"
    [ "$w $h" = "$client_w $client_h" ] || fail "$1: the client is $w by $h, expected $client_w by $client_h"
}

wm_close_and_expect_exit_0() {
    wmctrl -i -c "$wid" || fail "wmctrl could not ask openbox to close the window"
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after the window manager's close the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_frame() {
    start_window
    local frame extents left right top bottom fx fy fw fh
    frame=$(frame_of "$wid")
    [ "$frame" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ] || fail "the client has no frame window"
    extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    [ "$top" -gt "$bottom" ] || fail "no title bar: frame extents $extents"
    xprop -id "$wid" _NET_WM_VISIBLE_NAME | grep -qF "\"$title\"" ||
        fail "openbox does not show the title: $(xprop -id "$wid" _NET_WM_VISIBLE_NAME)"
    # The frame, title bar included, is what is centred (halves rounded toward zero).
    read -r fx fy fw fh <<<"$(client_geometry "$frame")"
    [ "$fx $fy" = "$(((screen_w - fw) / 2)) $(((screen_h - fh) / 2))" ] ||
        fail "the ${fw}x${fh} frame is at ($fx, $fy), expected ($(((screen_w - fw) / 2)), $(((screen_h - fh) / 2)))"
}

check_fixed_size() {
    start_window
    wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz || fail "wmctrl could not send the maximise request"
    xdotool windowsize "$wid" 600 400
    wm_settled
    expect_client_size "after a maximise and a resize request"
    xprop -id "$wid" _NET_WM_STATE | grep -q MAXIMIZED && fail "openbox maximised it: $(xprop -id "$wid" _NET_WM_STATE)"
    return 0
}

check_minimise() {
    start_window
    wait_for_painted
    local before=$E2E_TMP/before.png
    client_shot "$before"
    xdotool windowminimize "$wid" || fail "xdotool could not ask to minimise the window"
    wait_for '[ "$(wm_state)" = Iconic ]' "the window to be minimised"
    wmctrl -i -a "$wid" || fail "wmctrl could not ask to restore the window"
    wait_for '[ "$(wm_state)" = Normal ]' "the window to be restored"
    wait_until_viewable "$wid" 10
    expect_pixels_back "$before" "minimised and restored"
}

check_overlay() {
    start_window
    local before=$E2E_TMP/before.png covered=$E2E_TMP/covered.png x y w h other
    wait_for_painted
    client_shot "$before"
    read -r x y w h <<<"$(client_geometry "$wid")"
    xmessage -geometry "$((w - 40))x$((h - 40))+$((x + 20))+$((y + 20))" "over the picker" &
    other=$!
    e2e_track_pid "$other"
    local over
    over=$(wait_for_window xmessage 10)
    wait_until_viewable "$over" 10
    wmctrl -i -a "$over"
    wait_for "client_shot $covered; [ \"\$(differing_pixels $before $covered)\" != 0 ]" "the other window to cover the client"
    kill "$other"
    wait_for "! xwininfo -id $over >/dev/null 2>&1" "the other window to be gone"
    expect_pixels_back "$before" "covered and uncovered"
}

check_close() {
    start_window
    wm_close_and_expect_exit_0
}

check_clipboard() {
    start_window
    "$clipboard_manager" >"$E2E_TMP/manager" 2>&1 &
    e2e_track_pid $!
    wait_for_line "$E2E_TMP/manager" '^ready$' 10 || fail "the clipboard manager did not start: $(cat "$E2E_TMP/manager")"
    # Pure red at the disc's right rim, then its hexadecimal read-out copied.
    xdotool mousemove --sync --window "$wid" $((15 + 148)) $((15 + 74)) click 1
    xdotool mousemove --sync --window "$wid" 230 152 click 1
    xdotool key --window "$wid" ctrl+a ctrl+c
    wait_for '[ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = 0000FF ]' "the program to offer 0000FF"
    wm_close_and_expect_exit_0
    local pasted
    pasted=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
    [ "$pasted" = 0000FF ] ||
        fail "after the program ended the clipboard held \"$pasted\", expected 0000FF (manager: $(tr '\n' '|' <"$E2E_TMP/manager"))"
}

expect_property() {   # NAME EXTENDED-REGEX
    local line
    line=$(xprop -id "$wid" "$1" 2>&1)
    grep -Eq -- "$2" <<<"$line" || fail "$1 is \"$line\", expected to match /$2/"
}

check_properties() {
    local events=$E2E_TMP/root-events
    start_wm
    # The start-up notification's completion is a message to the root window.
    xev -root -event property >"$events" 2>&1 &
    e2e_track_pid $!
    # xev prints only events: a property set on the root window shows that it is watching.
    wait_for "xprop -root -f _E2E_MARK 8s -set _E2E_MARK 1; grep -q _E2E_MARK $events" "xev to watch the root window"
    DESKTOP_STARTUP_ID=$startup_id "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20)
    wait_until_viewable "$wid" 10

    local class
    class=$(awk -F= '$1 == "StartupWMClass" { print $2 }' "$desktop_entry")
    expect_property WM_NAME "= \"$title\"$"
    expect_property _NET_WM_NAME "\\(UTF8_STRING\\) = \"$title\"$"
    expect_property WM_CLASS "= \"chromoring\", \"$class\"$"
    expect_property _NET_WM_WINDOW_TYPE "= _NET_WM_WINDOW_TYPE_NORMAL$"
    expect_property _NET_WM_PID "= $program_pid$"
    expect_property WM_CLIENT_MACHINE "= \"$(uname -n)\"$"
    expect_property WM_PROTOCOLS "WM_DELETE_WINDOW"
    expect_property WM_PROTOCOLS "_NET_WM_PING"
    expect_property _NET_STARTUP_ID "= \"$startup_id\"$"
    expect_property _MOTIF_WM_HINTS "= 0x"
    expect_property WM_NORMAL_HINTS "program specified location"
    expect_property WM_NORMAL_HINTS "program specified minimum size: $client_w by $client_h"
    expect_property WM_NORMAL_HINTS "program specified maximum size: $client_w by $client_h"
    # What openbox made of the hints: minimise and close, never maximise or resize.
    expect_property _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_MINIMIZE"
    expect_property _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_CLOSE"
    xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS | grep -Eq 'MAXIMIZE|RESIZE' &&
        fail "openbox offers to maximise or resize it: $(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)"

    local sizes leader
    sizes=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort | tr '\n' ' ')
    [ "$sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) " ] || fail "the icon's images are: $sizes"
    # The window group names a window that exists.
    leader=$(xprop -id "$wid" WM_HINTS | awk '/window id # of group leader:/ { print $NF }')
    [ -n "$leader" ] || fail "WM_HINTS names no window group: $(xprop -id "$wid" WM_HINTS)"
    xwininfo -id "$leader" >/dev/null 2>&1 || fail "the window group $leader is not a window"
    wait_for "grep -q _NET_STARTUP_INFO_BEGIN $events" "the start-up notification to be completed"
}

case $case_name in
    frame) check_frame ;;
    fixed-size) check_fixed_size ;;
    minimise) check_minimise ;;
    overlay) check_overlay ;;
    close) check_close ;;
    clipboard) check_clipboard ;;
    properties) check_properties ;;
    *) fail "unknown case $case_name" ;;
esac
# A case that left the program running: the window manager's close must still end it with 0.
if [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null && [ -n "${wid:-}" ]; then
    wm_close_and_expect_exit_0
fi
echo "PASS: $case_name"
