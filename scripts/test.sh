#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# the page's unit tests, the C++ unit and fault tests, the real-window tests
# under Xvfb, each fuzz target for a bounded time, and the Windows build's
# tests under wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build-web.sh"
(cd "$top/web" && npm test)
cmake --preset test -S "$top" >/dev/null
cmake --build "$top/out/test" -j "$jobs"
(cd "$top" && ctest --preset test -j "$jobs")
# Each fuzz target for MIRVANE_FUZZ_SECONDS (20 s), side by side.
cmake --preset fuzz -S "$top" >/dev/null
cmake --build "$top/out/fuzz" -j "$jobs" --target mirvane_fuzzers
(cd "$top" && ctest --preset fuzz -j "$jobs")
if [ -x "$top/scripts/test-windows.sh" ]; then
  bash "$top/scripts/test-windows.sh"
fi
