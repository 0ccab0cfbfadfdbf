#!/usr/bin/env bash
# Installs Tagwright into a scratch folder (make install with DESTDIR), checks the desktop
# entry and the AppStream file with their validators, packs the .deb, unpacks it with dpkg -x
# and runs the packed program's --version.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# make install, honouring DESTDIR and the prefix.
DESTDIR="$SCRATCH/dest" cmake --install "$BUILD" --prefix /opt/tw >/dev/null
ROOT=$SCRATCH/dest/opt/tw
[ -x "$ROOT/bin/tagwright" ] || fail "no program in $ROOT/bin"
DESKTOP=$ROOT/share/applications/org.tagwright.Tagwright.desktop
METAINFO=$ROOT/share/metainfo/org.tagwright.Tagwright.metainfo.xml
ICON=$ROOT/share/icons/hicolor/scalable/apps/org.tagwright.Tagwright.svg
for f in "$DESKTOP" "$METAINFO" "$ICON"; do [ -s "$f" ] || fail "missing $f"; done
grep -qx 'Exec=tagwright %F' "$DESKTOP" || fail "Exec line"
grep -qx 'Name=Tagwright' "$DESKTOP" || fail "Name line"
for mime in text/html application/xhtml+xml application/x-asp text/javascript text/vbscript \
            application/sql application/x-perl text/x-csrc text/x-pascal text/plain; do
    grep -q "^MimeType=.*$mime;" "$DESKTOP" || fail "MimeType lacks $mime"
done
grep -q '^Categories=Development;TextEditor;' "$DESKTOP" || fail "Categories"
grep -q '<svg' "$ICON" || fail "icon is not SVG"
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli validate"
"$ROOT/bin/tagwright" --version | grep -qx 'Tagwright 1.15' || fail "installed --version"

# make package: the .deb, its dependencies, and the program run from the unpacked package.
(cd "$SCRATCH" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$SCRATCH/pkg" >/dev/null)
DEB=$(ls "$SCRATCH"/pkg/*.deb)
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
for dep in libqt6widgets6 libqscintilla2-qt6-15 libcurl4 libjpeg62-turbo libgif7 \
           libwmf-0.2-7 libemf2svg1 tidy; do
    echo "$DEPENDS" | grep -q "$dep" || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$DEB" Package)" = tagwright ] || fail "package name"
[ "$(dpkg-deb -f "$DEB" Version)" = 1.15 ] || fail "package version"
dpkg -x "$DEB" "$SCRATCH/unpacked"
for f in usr/bin/tagwright usr/share/applications/org.tagwright.Tagwright.desktop \
         usr/share/metainfo/org.tagwright.Tagwright.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.tagwright.Tagwright.svg; do
    [ -e "$SCRATCH/unpacked/$f" ] || fail "package lacks $f"
done
env -u DISPLAY -u QT_QPA_PLATFORM "$SCRATCH/unpacked/usr/bin/tagwright" --version |
    grep -qx 'Tagwright 1.15' || fail "packed --version"
echo "package test passed"
