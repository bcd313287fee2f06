#!/usr/bin/env bash
# --until PATH+N: the run stops N frames after the object at PATH is first shown, says when it
# was, and keeps its screenshot; an object never shown ends the run with exit code 4 and no
# screenshot.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$bin" --headless --seed 3 --data-dir "$work/data" --frames 600 --screenshot "$work/shot.png" "$@" 2>&1; }

# The menu's New Game button shows once the loading scene is over, well before 600 frames.
out=$(run --until MainMenu/MenuButtons/NewGameButton+5)
code=$?
[ $code -eq 0 ] || { echo "expected exit code 0, got $code: $out"; exit 1; }
after=$(sed -n 's|^mousetrail: MainMenu/MenuButtons/NewGameButton shown after \([0-9]*\) frames$|\1|p' <<<"$out")
[ -n "$after" ] && [ "$after" -gt 1 ] && [ "$after" -lt 600 ] || { echo "no frame count: $out"; exit 1; }
[ -s "$work/shot.png" ] || { echo "no screenshot was written"; exit 1; }
# The run stopped 5 frames later: a run of that many frames ends on the same picture.
"$bin" --headless --seed 3 --data-dir "$work/data2" --frames $((after + 5)) --screenshot "$work/same.png" >/dev/null 2>&1
cmp -s "$work/shot.png" "$work/same.png" || { echo "the run did not stop 5 frames after frame $after"; exit 1; }

rm -f "$work/shot.png"
out=$(run --frames 30 --until MainMenu/NoSuchButton)
code=$?
[ $code -eq 4 ] || { echo "expected exit code 4 for an object never shown, got $code: $out"; exit 1; }
grep -q "MainMenu/NoSuchButton" <<<"$out" || { echo "the message does not name the path: $out"; exit 1; }
[ ! -e "$work/shot.png" ] || { echo "a screenshot was written although the object never showed"; exit 1; }
echo "until shown: ok (shown after $after frames)"
