# A private X server and the waits around it, for the end-to-end tests and for the scripts that
# measure a program on a screen of its own; source it from a bash script.
#
#   start_xvfb [WxHxDEPTH [ARGS...]]  starts Xvfb on a free display, with more of its options if
#                                given; sets and exports DISPLAY, sets XVFB_PID and E2E_TMP (a
#                                scratch folder removed at exit)
#   stop_xvfb                    stops that Xvfb by its process id (also run at exit)
#   e2e_track_pid PID            a process to kill at exit if it is still running
#   wait_for_window TITLE [S]    prints the id of the window titled exactly TITLE (waits S s, default 10)
#   wait_until_viewable WID [S]  waits until the window is mapped and visible
#   client_geometry WID          prints "X Y WIDTH HEIGHT": the client area on the screen
#   screenshot FILE [WID]        writes the screen (or one window) as an image
#   pixel_at FILE X Y            prints the pixel as RRGGBB, upper case
#   wait_for_line FILE REGEX [S] waits until a line of FILE matches the extended REGEX
#   wait_for_exit PID [S]        waits for a child process; sets E2E_RC (124 if it did not end, and
#                                says so)
#   within S WHAT COMMAND...     runs a command that waits for something (a pointer move, a map, a
#                                screenshot) and fails the test, naming WHAT, if it takes over S s
#   request_close PROBE WID      asks the window to close as a window manager's close button does,
#                                through the window system's test program PROBE (ui_e2e_probe --close)
#   fail MESSAGE...              prints MESSAGE and ends the test with exit code 1
#
# Every wait polls a condition with a deadline and never sleeps a fixed time, so the tests stay
# quick on a fast machine and pass on a slow one; a wait that runs out says what it waited for.

E2E_PIDS=()
XVFB_PID=""
E2E_TMP=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Asks a process to end, and forces it after a few seconds: a test must never hang on one.
_e2e_end() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

_e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        _e2e_end "$pid"
    done
    stop_xvfb
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    E2E_TMP=""
}
trap _e2e_cleanup EXIT

e2e_track_pid() {
    E2E_PIDS+=("$1")
}

# Xvfb chooses a free display number itself (-displayfd) and writes it once it accepts
# connections, so parallel tests never race for a number and nobody guesses when it is ready.
start_xvfb() {
    local screen=${1:-1024x768x24}
    [ $# -gt 0 ] && shift
    [ -n "$E2E_TMP" ] || E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
    local numfile=$E2E_TMP/display
    : >"$numfile"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$numfile" 2>"$E2E_TMP/xvfb.log" &
    XVFB_PID=$!
    local deadline=$((SECONDS + 15))
    while ! grep -q '^[0-9][0-9]*$' "$numfile" 2>/dev/null; do
        kill -0 "$XVFB_PID" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; fail "Xvfb did not start"; }
        [ $SECONDS -lt $deadline ] || fail "Xvfb did not report its display within 15 s"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$numfile")"
    unset WAYLAND_DISPLAY
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        _e2e_end "$XVFB_PID"
        XVFB_PID=""
    fi
    return 0
}

wait_for_window() {
    local title=$1 seconds=${2:-10} wid
    # --sync waits until a match exists; the anchors keep "X test" from matching "X test 2".
    wid=$(timeout "$seconds" xdotool search --sync --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$wid" ] || fail "no window titled \"$title\" within $seconds s"
    echo "$wid"
}

wait_until_viewable() {
    local wid=$1 seconds=${2:-10}
    local deadline=$((SECONDS + seconds))
    until xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable'; do
        [ $SECONDS -lt $deadline ] || fail "window $wid was not shown within $seconds s"
        sleep 0.05
    done
}

client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

within() {
    local seconds=$1 what=$2 rc
    shift 2
    timeout "$seconds" "$@"
    rc=$?
    [ "$rc" != 124 ] || fail "$what did not finish within $seconds s"
    return "$rc"
}

screenshot() {
    local file=$1 wid=${2:-root}
    within 20 "a screenshot of $wid" import -window "$wid" "$file" || fail "cannot take a screenshot of $wid"
}

pixel_at() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr '[:lower:]' '[:upper:]'
}

wait_for_line() {
    local file=$1 regex=$2 seconds=${3:-10}
    local deadline=$((SECONDS + seconds))
    until grep -Eq -- "$regex" "$file" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

wait_for_exit() {
    local pid=$1 seconds=${2:-10}
    local deadline=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            echo "process $pid did not end within $seconds s" >&2
            E2E_RC=124
            return 0
        fi
        sleep 0.05
    done
    E2E_RC=0
    wait "$pid" || E2E_RC=$?
}

request_close() {
    within 10 "the close request to window $2" "$1" --close "$2" || fail "could not send a close request to window $2"
}
