#!/usr/bin/env bash
# End-to-end test: the real binary in a real X server (Xvfb), driven by real mouse clicks and
# key presses, checked by screenshots. It goes round the loop a player goes: the loading
# scene, the main menu, New Game, Normal, a few moves in play, the pause dialog, Main Menu,
# and the menu again. Usage: tests/e2e/run.sh BINARY
set -euo pipefail
bin=$(readlink -f "${1:?usage: tests/e2e/run.sh BINARY}")
work=$(mktemp -d)
game=""
xvfb=""
trap 'kill $game $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "e2e: $*" >&2
  [ -f "$work/game.log" ] && tail -20 "$work/game.log" >&2
  [ -n "${E2E_KEEP:-}" ] && cp "$work"/*.png "$E2E_KEEP"/ 2>/dev/null
  exit 1
}

# Xvfb picks a display nobody uses and tells its number. -noreset: it would otherwise start over
# whenever its last client leaves (each short xdotool call), and take a starting game's window.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
exec 3>&-
[ -s "$work/display" ] || fail "Xvfb did not start"
disp=":$(head -n1 "$work/display")"
export DISPLAY=$disp SDL_AUDIODRIVER=dummy

# The game's assets with advertisements that never load, so that no interstitial comes between
# two screens at a moment the test cannot foresee (the advertising has tests of its own).
cp -r "$(dirname "$0")/../../assets" "$work/assets"
sed -i 's/"failureProbability": [0-9.]*/"failureProbability": 1/' "$work/assets/config/ads.json"
MOUSETRAIL_ASSETS="$work/assets" \
  "$bin" --data-dir "$work/data" --seed 7 --size 1280x720 >"$work/game.log" 2>&1 &
game=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --pid $game 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  kill -0 $game 2>/dev/null || fail "the game exited early"
  sleep 0.1
done
[ -n "$win" ] || fail "no window of the game appeared"

shot() { import -display "$disp" -window root "$work/$1.png"; }
spread() { convert "$work/$1.png" -colorspace Gray -format '%[fx:standard_deviation]' info:; }
# Pixels that differ between two shots.
differ() { compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
above() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a > b)}'; }
click() { # x y, in window pixels
  xdotool windowfocus --sync "$win" mousemove --window "$win" "$1" "$2" >/dev/null 2>&1 || true
  sleep 0.15
  xdotool mousedown 1 >/dev/null; sleep 0.08; xdotool mouseup 1 >/dev/null
}
key() { # key [seconds held]
  xdotool windowfocus --sync "$win" keydown "$1" >/dev/null 2>&1 || true
  sleep "${2:-0.08}"
  xdotool windowfocus --sync "$win" keyup "$1" >/dev/null 2>&1 || true
}
# The loading scene gives way to the menu within its time-out.
sleep 4
shot menu
above "$(spread menu)" 0.05 || fail "the menu is nearly uniform"

# New Game opens the difficulty choice over the menu.
click 640 308
sleep 0.8
shot difficulty
[ "$(differ menu difficulty)" -gt 20000 ] 2>/dev/null || fail "New Game opened nothing"

# Normal starts a run.
click 498 304
sleep 1.5
shot play
[ "$(differ difficulty play)" -gt 20000 ] 2>/dev/null || fail "Normal started nothing"
[ "$(differ menu play)" -gt 20000 ] 2>/dev/null || fail "Normal led back to the menu"

# The level's start button releases the cats; real key presses move the mouse off its ground
# and the picture changes.
click 640 423
sleep 0.5
shot started
[ "$(differ play started)" -gt 20000 ] 2>/dev/null || fail "the start button did nothing"
key Down 0.5
sleep 0.4
key Right 0.3
sleep 1
shot moved
moved=$(differ started moved)
[ "$moved" -gt 50 ] 2>/dev/null || fail "the picture did not change after key presses ($moved)"

# The back key pauses; the pause dialog's Main Menu button leads back to the menu.
key Escape
sleep 0.8
shot paused
[ "$(differ moved paused)" -gt 20000 ] 2>/dev/null || fail "the back key did not pause"
click 790 577
sleep 1.5
shot menu_again
back=$(differ menu menu_again)
[ "$back" -lt 60000 ] 2>/dev/null || fail "the menu looks different after a run ($back pixels)"

kill -0 $game 2>/dev/null || fail "the game crashed"
kill -TERM $game
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "the game did not quit on SIGTERM"
wait $game || true
[ -f "$work/data/settings.db" ] || fail "no settings store was written"
for s in menu difficulty play started moved paused menu_again; do
  cp "$work/$s.png" "${E2E_KEEP:-/tmp}/mousetrail-e2e-$s.png" 2>/dev/null || true
done
echo "e2e: ok (menu -> difficulty -> play -> pause -> menu; moves changed $moved pixels)"
