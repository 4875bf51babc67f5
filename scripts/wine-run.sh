#!/usr/bin/env bash
# Runs a Windows program under wine, in the wine prefix that test-windows.sh
# prepares (crash debugger off), unless WINEPREFIX names another one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$top/out/windows/wineprefix}" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-run.sh: no wine prefix at $WINEPREFIX (scripts/test-windows.sh prepares it)" >&2
  exit 2
fi
exec /usr/lib/wine/wine64 "$@"
