#!/usr/bin/env bash
# The program as assistive technologies meet it on Linux, in Xvfb.
#
#   a11y_test.sh PROGRAM CASE
#
#   no-bus    without a session bus, and with AT_SPI_BUS on the root window but no session bus
#             to ask, the program maps no accessibility library, starts no process (D-Bus's
#             autolaunch would), opens no file for writing and connects to nothing but the X
#             server, and writes nothing under HOME
#   other     a case of a11y_test.py, run under a private session bus (dbus-run-session)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/lib/xvfb.sh
source "$here/../../scripts/lib/xvfb.sh"

program=$1
case=$2
# The launcher's own X connection ends at once: without -noreset the server would reset then,
# and the root window lose the property it set.
start_xvfb 1024x768x24 -noreset
export HOME=$E2E_TMP/home
mkdir -p "$HOME"

maps_accessibility() {
    grep -E 'libatk|libatspi|libdbus|libglib|libgobject|chromoring-atk' "/proc/$1/maps" || true
}

run_without_listener() {
    "$program" >"$E2E_TMP/out" 2>&1 &
    local pid=$!
    e2e_track_pid "$pid"
    wait_for_window "Chromoring v1.0 test" >/dev/null
    local mapped
    mapped=$(maps_accessibility "$pid")
    [ -z "$mapped" ] || fail "the program mapped accessibility libraries ($1): $mapped"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# What the program does to the system until its window is up and it waits: under strace, one
# exec (its own), no new process or thread, no file opened to write and no socket but the X
# server's.
run_traced() {
    local log=$E2E_TMP/strace
    strace -f -qq -o "$log" -e trace=execve,fork,vfork,clone,clone3,creat,openat,connect "$program" >"$E2E_TMP/out" 2>&1 &
    local tracer=$!
    e2e_track_pid "$tracer"
    wait_for_window "Chromoring v1.0 test" >/dev/null
    kill "$(awk 'NR == 1 { print $1 }' "$log")"   # the program, whose end ends strace
    wait "$tracer" 2>/dev/null || true
    local execs spawned written connected
    execs=$(grep -c 'execve(' "$log")
    spawned=$(grep -E '(fork|clone3?)\(' "$log")
    written=$(grep -E '(openat|creat)\(.*(O_WRONLY|O_RDWR|O_CREAT)' "$log")
    connected=$(grep 'connect(' "$log" | grep -v '/tmp/.X11-unix/X')
    [ "$execs" = 1 ] || fail "$execs execs under the program ($1): $(grep 'execve(' "$log")"
    [ -z "$spawned" ] || fail "the program started a process or thread ($1): $spawned"
    [ -z "$written" ] || fail "the program opened a file to write ($1): $written"
    [ -z "$connected" ] || fail "the program connected to something besides the X server ($1): $connected"
}

case $case in
no-bus)
    unset DBUS_SESSION_BUS_ADDRESS
    run_without_listener "no bus, no property"
    xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "unix:path=$E2E_TMP/no-such-bus" || fail "cannot set AT_SPI_BUS"
    run_without_listener "the property, no session bus"
    run_traced "the property, no session bus"
    [ -z "$(ls -A "$HOME")" ] || fail "the program wrote under HOME: $(find "$HOME")"
    ;;
*)
    command -v dbus-run-session >/dev/null || fail "dbus-run-session is missing (scripts/install-deps)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core's bus launcher is missing (scripts/install-deps)"
    within 100 "the AT-SPI case $case" dbus-run-session -- /usr/bin/python3 "$here/a11y_test.py" "$program" "$case" \
        || fail "the AT-SPI case $case"
    ;;
esac
echo "a11y_test $case: ok"
