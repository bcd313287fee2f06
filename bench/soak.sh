#!/usr/bin/env bash
# Soak run: the bot plays MINUTES of game time headless (nothing drawn) in the sanitizer build,
# with the memory of the process sampled as it goes. Fails on any sanitizer report or when the
# resident memory of the last quarter exceeds that of the first quarter by more than 15 %.
# Usage: bench/soak.sh [MINUTES] (default 30). Not part of CI: ./dev soak runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
bin=build-asan/mousetrail
[ -x "$bin" ] || { echo "soak: build the sanitizer build first (./dev test does)"; exit 1; }
frames=$((minutes * 60 * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# A small quarantine: freed memory parked by the sanitizer would read as growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=8 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$(date +%s)
"$bin" --headless --no-render --autoplay --test-config --seed 2024 --frames "$frames" \
  --data-dir "$work/data" >"$work/log" 2>&1 &
pid=$!
: >"$work/rss"
while kill -0 $pid 2>/dev/null; do
  awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null >>"$work/rss" || true
  sleep 2
done
status=0
wait $pid || status=$?
elapsed=$(( $(date +%s) - start ))
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/log"; then
  grep -E -A20 'ERROR: |runtime error:' "$work/log" | head -60
  echo "soak: sanitizer report"; exit 1
fi
[ $status -eq 0 ] || { tail -20 "$work/log"; echo "soak: the game exited with $status"; exit 1; }
n=$(wc -l <"$work/rss")
[ "$n" -ge 4 ] || { echo "soak: ran too briefly to judge memory ($n samples)"; exit 0; }
q=$((n / 4))
first=$(head -n "$q" "$work/rss" | sort -n | tail -n1)
last=$(tail -n "$q" "$work/rss" | sort -n | tail -n1)
echo "soak: $minutes min of game time in ${elapsed}s; resident memory first quarter ${first} kB, last quarter ${last} kB ($n samples)"
awk -v a="$first" -v b="$last" 'BEGIN{exit !(b <= a * 1.15)}' || { echo "soak: memory grew"; exit 1; }
echo "soak: ok"
