#!/usr/bin/env bash
# The Windows zip: zip_test.sh WINE_RUN CMAKE ZIP
# It holds chromoring.exe and README.txt and nothing else; unpacked into a scratch folder, the
# program runs from there under Wine in Xvfb: its window shows, and Alt+F4 ends it with 0.
# WINE_RUN runs a Windows program in the prefix CHROMORING_WINEPREFIX names.
set -uo pipefail
wine_run=$1
cmake=$2
zip=$3
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

stop_wine() { wineserver -k 2>/dev/null; return 0; }
trap 'stop_wine; _e2e_cleanup' EXIT

start_xvfb 1024x768x24
unpacked=$E2E_TMP/unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && "$cmake" -E tar xf "$zip") || fail "cannot unpack $zip"
files=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "README.txt chromoring.exe " ] || fail "the zip holds \"$files\", not chromoring.exe and README.txt"

"$wine_run" "$unpacked/chromoring.exe" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
pid=$!
e2e_track_pid "$pid"
wid=$(wait_for_window "Chromoring v1.0 test" 30) || exit 1
wait_until_viewable "$wid" 20
# Keys go to the focused window through the X server's test extension, as Wine reads them.
within 10 "the focus on window $wid" xdotool windowfocus --sync "$wid" || fail "cannot focus window $wid"
within 10 "Alt+F4" xdotool key alt+F4
wait_for_exit "$pid" 30
[ "$E2E_RC" = 0 ] || fail "the unpacked program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
echo "PASS: zip"
