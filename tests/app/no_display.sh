#!/usr/bin/env bash
# Started without any display and without --headless, the game says so and exits with code 2,
# touching nothing stored.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$work/data" --frames 5 2>&1)
code=$?
[ $code -eq 2 ] || { echo "expected exit code 2, got $code: $out"; exit 1; }
grep -q "no display was found" <<<"$out" || { echo "no clear message: $out"; exit 1; }
grep -q -- "--headless" <<<"$out" || { echo "the message does not say how to run headless: $out"; exit 1; }
[ ! -e "$work/data" ] || { echo "the data folder was touched"; exit 1; }
# The same start with --headless runs.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$work/data" --frames 5 --headless \
  || { echo "--headless did not run without a display"; exit 1; }
echo "no display: ok"
