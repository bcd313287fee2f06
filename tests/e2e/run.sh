#!/usr/bin/env bash
# End-to-end smoke test: the real binary in a real X server (Xvfb), driven by real key events,
# checked by screenshots. Usage: tests/e2e/run BINARY
set -euo pipefail
bin=$(readlink -f "${1:?usage: tests/e2e/run BINARY}")
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
game=""
xvfb=""

fail() { echo "e2e: $*" >&2; exit 1; }

# A free display number.
for n in $(seq 90 140); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=":$n"; break; }
done
Xvfb "$disp" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo -display "$disp" >/dev/null 2>&1 || fail "Xvfb did not start"
export DISPLAY=$disp SDL_AUDIODRIVER=dummy

DISPLAY=$disp "$bin" --data-dir "$work/data" --seed 7 --size 1280x720 >"$work/game.log" 2>&1 &
game=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name Mousetrail 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  kill -0 $game 2>/dev/null || { cat "$work/game.log" >&2; fail "the game exited early"; }
  sleep 0.1
done
[ -n "$win" ] || fail "no window named Mousetrail appeared"
sleep 2

shot() { import -display "$disp" -window root "$work/$1.png"; }
spread() { convert "$work/$1.png" -colorspace Gray -format '%[fx:standard_deviation]' info:; }

shot start
awk -v s="$(spread start)" 'BEGIN{exit !(s > 0.05)}' || fail "the first frame is nearly uniform"
# The board's free ground (its teal tiles) fills a good part of the first frame.
teal=$(convert "$work/start.png" -fuzz 12% -fill white -opaque 'srgb(42,100,115)' \
  -fill black +opaque white -format '%[fx:mean]' info:)
awk -v t="$teal" 'BEGIN{exit !(t > 0.2)}' || fail "the board's colours are missing (teal share $teal)"

# Real key presses reach the game: held down, the arrow keys take the mouse off its ground,
# and the picture changes as it runs and draws its trail.
press() { # key seconds
  xdotool search --name Mousetrail windowfocus --sync keydown "$1" >/dev/null 2>&1 || true
  sleep "$2"
  xdotool search --name Mousetrail windowfocus --sync keyup "$1" >/dev/null 2>&1 || true
}
press Down 0.5
sleep 0.4
press Right 0.3
sleep 1
shot moved
diff=$(compare -metric AE -fuzz 5% "$work/start.png" "$work/moved.png" null: 2>&1 || true)
[ "${diff%% *}" -gt 50 ] 2>/dev/null || fail "the picture did not change after key presses ($diff pixels)"

kill -0 $game 2>/dev/null || { cat "$work/game.log" >&2; fail "the game crashed"; }
kill -TERM $game
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "the game did not quit on SIGTERM"
wait $game || true
[ -f "$work/data/settings.db" ] || fail "no settings store was written"
cp "$work/start.png" "${E2E_KEEP:-/tmp}/mousetrail-e2e-start.png" 2>/dev/null || true
echo "e2e: ok (window found, frames differ by $diff pixels after key presses)"
