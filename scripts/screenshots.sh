#!/usr/bin/env bash
# Photographs every window of Tagwright on a private Xvfb into docs/screenshots/.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target take_screenshots >/dev/null
WORK=$(mktemp -d)
trap '[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
Xvfb -displayfd 6 -screen 0 1280x1024x24 -nolisten tcp 6>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$WORK/display") XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
mkdir -p docs/screenshots
"$BUILD/screenshots/take_screenshots" docs/screenshots "${PAGE:-screenshots/sample.html}"
