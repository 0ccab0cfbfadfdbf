#!/bin/sh
# Checks under a real window manager that the boxes a tag dialog asks for stand above that
# dialog (which stays on top of the main window): a virtual X server, openbox on it, and the
# test BoxesOverDialogs.AboveTheDialogUnderAWindowManager on the xcb platform, which test_app
# registers only when TAGWRIGHT_WM_CHECK is set. CTest runs it as
# BoxesOverDialogs.UnderARealWindowManager.
# Needs xvfb, xauth, openbox and x11-utils (xprop): without them it is skipped (exit 77), but
# in CI (CI=true or TW_REQUIRE_MOUNTS=1) it fails. Usage: scripts/check_stacking.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
test_app=$build/tests/test_app
[ -x "$test_app" ] || { echo "no $test_app: build the tests first (make test)" >&2; exit 1; }
missing=
for tool in xvfb-run xauth Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "missing:$missing (scripts/install-deps --test installs them)" >&2
    if [ "${CI:-}" = true ] || [ "${TW_REQUIRE_MOUNTS:-}" = 1 ]; then
        exit 1
    fi
    exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# shellcheck disable=SC2016 # the inner script expands its own variables
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # openbox is ready once it names its check window on the root window (ten seconds at most).
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ] || ! kill -0 "$wm" 2>/dev/null; then
            echo "openbox did not start" >&2
            kill "$wm" 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
    TAGWRIGHT_WM_CHECK=1 QT_QPA_PLATFORM=xcb "$1" \
        --gtest_filter=BoxesOverDialogs.AboveTheDialogUnderAWindowManager
    status=$?
    kill "$wm"
    exit $status
' sh "$test_app" >"$log" 2>&1 || status=$?
cat "$log"
# A filter that matches nothing passes: make sure the test ran.
if [ $status -eq 0 ] &&
    ! grep -q '^\[       OK \] BoxesOverDialogs.AboveTheDialogUnderAWindowManager' "$log"; then
    echo "FAILED: BoxesOverDialogs.AboveTheDialogUnderAWindowManager did not run" >&2
    status=1
fi
exit $status
