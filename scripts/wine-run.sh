#!/usr/bin/env bash
# Runs a Windows program under wine in the prefix of this run (set by test-windows.sh).
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the run's own wine prefix}"
export WINEPREFIX WINEDEBUG=-all
exec /usr/lib/wine/wine64 "$@"
