#!/bin/sh
# Checks under a real window manager that the boxes a tag dialog asks for stand above that
# dialog (which stays on top of the main window): a virtual X server, openbox on it, and the
# test BoxesOverDialogs.AboveTheDialogUnderAWindowManager on the xcb platform.
# Needs xvfb, xauth, openbox and x11-utils (xprop). Usage: scripts/check_stacking.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
for tool in xvfb-run openbox xprop; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    TAGWRIGHT_WM_CHECK=1 QT_QPA_PLATFORM=xcb "$1/tests/test_app" \
        --gtest_filter="BoxesOverDialogs.AboveTheDialogUnderAWindowManager"
    status=$?
    kill "$wm"
    exit $status
' sh "$build"
