#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# the page's unit tests, the C++ unit and fault tests, the real-window tests
# under Xvfb, and the Windows build's tests under wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build-web.sh"
(cd "$top/web" && npm test)
cmake --preset test -S "$top" >/dev/null
cmake --build "$top/out/test" -j "$jobs"
(cd "$top" && ctest --preset test -j "$jobs")
if [ -x "$top/scripts/test-windows.sh" ]; then
  bash "$top/scripts/test-windows.sh"
fi
