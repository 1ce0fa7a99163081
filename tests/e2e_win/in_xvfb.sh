#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private X server, for a test of the Win32 display
# that needs a screen:
#   in_xvfb.sh WINE_RUN PROGRAM [ARGS...]
# The Wine server of the test goes with it, as the program's own tests' do.
set -uo pipefail
wine_run=$1
shift
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
trap 'wineserver -k 2>/dev/null; _e2e_cleanup' EXIT
start_xvfb 1024x768x24
timeout 120 "$wine_run" "$@"
