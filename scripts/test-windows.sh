#!/usr/bin/env bash
# Builds the store, the router and the Windows program with mingw-w64 and runs
# their tests under wine, in a wine prefix of this build's own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/out/windows"
export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all
unset TZ  # wine's C library reads only POSIX-form TZ values

mkdir -p "$out"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi
# A crashing program must not be reported as a success: no debugger, no crash
# dialog, so the crash ends the process with a non-zero code.
/usr/lib/wine/wine64 reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
  /v Debugger /d none /f >/dev/null 2>&1
timeout 120 /usr/lib/wine/wineserver -w 2>/dev/null || true

cmake -S "$top" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/build" -j "$(nproc)"
status=0
ctest --test-dir "$out/build" --output-on-failure --no-tests=error -j "$(nproc)" || status=$?
# Let this prefix's wine server end before the next step or the next run.
timeout 120 /usr/lib/wine/wineserver -w 2>/dev/null || true
exit "$status"
