#!/usr/bin/env bash
# SIGTERM and SIGINT stop an off-screen run, headless or without drawing, cleanly: exit code 0
# and a store that opens without damage. The bot plays, so the run saves as it goes.
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mode in --headless --no-render; do
  for sig in TERM INT; do
    data="$work/data$mode$sig"
    "$bin" --data-dir "$data" $mode --autoplay --test-config --seed 7 >"$work/log" 2>&1 &
    pid=$!
    sleep 2
    kill -s "$sig" "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid"; echo "$mode: SIG$sig did not stop the run"; cat "$work/log"; exit 1
    fi
    wait "$pid"; code=$?
    [ $code -eq 0 ] || { echo "$mode: SIG$sig: exit code $code"; cat "$work/log"; exit 1; }
    grep -q "Stopped by SIG$sig" "$work/log" || { echo "$mode: SIG$sig not logged"; cat "$work/log"; exit 1; }
    ls "$data"/settings.db.damaged* >/dev/null 2>&1 && { echo "$mode: the store was damaged"; exit 1; }
    # The next start finds the store whole.
    "$bin" --data-dir "$data" $mode --frames 3 >"$work/log2" 2>&1 || { echo "restart failed"; cat "$work/log2"; exit 1; }
    grep -qi "damaged\|cannot use settings" "$work/log2" && { echo "$mode: store unusable after SIG$sig"; cat "$work/log2"; exit 1; }
  done
done
echo "stop signals: ok"
