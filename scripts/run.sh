#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build-web.sh"
cmake --preset default -S "$top" >/dev/null
cmake --build "$top/out/default" -j "$(nproc)" --target mirvane
exec "$top/out/default/backend/src/mirvane"
