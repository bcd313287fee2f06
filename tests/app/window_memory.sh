#!/usr/bin/env bash
# The window opens as the player left it: a size chosen once (here with --size) comes back at
# the next start without it, and --size still wins over what is stored.
set -uo pipefail
bin=$1
work=$(mktemp -d)
xvfb=""
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "window memory: no Xvfb, skipped"; exit 0; }
# -noreset: by default the server starts over whenever its last client leaves, which each
# short xdotool call below is, and a game connecting at that moment loses its window.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy

size_of_window() { # expected args... : starts the game, prints its window's size, stops it
  local want=$1
  shift
  "$bin" --data-dir "$work/data" "$@" >"$work/game.log" 2>&1 &
  local game=$! win="" size=""
  # Generous waits: a loaded machine (the whole suite runs in parallel) starts slowly. The
  # window is looked for again each time: where the renderer cannot use the window it was
  # given (no OpenGL), SDL makes it anew, and the first id then answers nothing.
  for _ in $(seq 300); do
    for win in $(xdotool search --pid $game 2>/dev/null || true); do
      size=$(xdotool getwindowgeometry "$win" 2>/dev/null | awk '/Geometry/ {print $2}')
      [ "$size" = "$want" ] && break 2
    done
    kill -0 $game 2>/dev/null || break
    sleep 0.1
  done
  echo "$size"
  kill -TERM $game 2>/dev/null
  wait $game
}
# What the game said, for a failure's message.
said() { echo "the game's log:"; cat "$work/game.log"; }
first=$(size_of_window 900x600 --size 900x600)
[ "$first" = "900x600" ] || { echo "--size 900x600 opened '$first'"; said; exit 1; }
again=$(size_of_window 900x600)
[ "$again" = "900x600" ] || { echo "the next start opened '$again', not the size left"; said; exit 1; }
given=$(size_of_window 640x480 --size 640x480)
[ "$given" = "640x480" ] || { echo "--size 640x480 opened '$given'"; said; exit 1; }
echo "window memory: ok"
