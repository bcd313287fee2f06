#!/usr/bin/env bash
# The install tree and the Debian package: installs a Release build into a scratch prefix and
# checks what a desktop expects there, then builds the .deb, unpacks it with dpkg -x into a
# scratch root and plays the unpacked game headless from an unrelated working directory.
# usage: tests/package/run.sh BUILD_DIR   (a build configured with -DCMAKE_INSTALL_PREFIX=/usr)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

# 1. cmake --install into a scratch prefix.
cmake --install "$build" --prefix "$work/inst" >/dev/null
for f in bin/mousetrail share/mousetrail/config/gameplay.json share/mousetrail/art/app_icon.svg \
         share/mousetrail/audio/music_menu.ogg share/applications/mousetrail.desktop \
         share/icons/hicolor/scalable/apps/mousetrail.svg; do
  [ -e "$work/inst/$f" ] || fail "the install tree lacks $f"
done
for n in 16 32 48 64 128 256; do
  png="$work/inst/share/icons/hicolor/${n}x${n}/apps/mousetrail.png"
  [ -f "$png" ] || fail "no ${n}x${n} icon"
  if command -v identify >/dev/null; then
    [ "$(identify -format '%wx%h' "$png")" = "${n}x${n}" ] || fail "the ${n}x${n} icon has another size"
  fi
done
[ -e "$work/inst/share/mousetrail/audio/make_sounds.py" ] && fail "build scripts were installed"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/inst/share/applications/mousetrail.desktop" \
    || fail "the desktop entry does not validate"
fi
# The installed game finds its assets from its own place, whatever the working directory.
(cd / && "$work/inst/bin/mousetrail" --headless --frames 120 --data-dir "$work/data1") \
  >"$work/inst.log" 2>&1 || { cat "$work/inst.log" >&2; fail "the installed game did not run"; }

# 2. The Debian package.
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls -t "$build"/mousetrail_*.deb | head -n1)
[ -f "$deb" ] || fail "no .deb was made"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 \
         libsqlite3-0 fonts-dejavu-core; do
  case "$depends" in *"$p"*) ;; *) fail "the package does not depend on $p ($depends)";; esac
done
dpkg-deb -c "$deb" >"$work/contents"
grep -q './usr/share/applications/mousetrail.desktop' "$work/contents" || fail "no desktop entry in the package"
grep -q './usr/share/mousetrail/config/gameplay.json' "$work/contents" || fail "no assets in the package"
dpkg -x "$deb" "$work/root"
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$work/root/usr/bin/mousetrail" --headless --frames 300 --autoplay \
   --data-dir "$work/data2" --screenshot "$work/shot.png") >"$work/deb.log" 2>&1 \
  || { cat "$work/deb.log" >&2; fail "the unpacked game did not run"; }
[ -s "$work/shot.png" ] || fail "the unpacked game drew nothing"
[ -f "$work/data2/settings.db" ] || fail "the unpacked game stored nothing"
echo "package: ok ($(basename "$deb"), $(du -h "$deb" | cut -f1))"
