#!/usr/bin/env bash
# Soak run: the bot plays MINUTES of game time headless (nothing drawn) in the sanitizer build,
# with the memory of the process sampled as it goes. Fails on any sanitizer report or when the
# resident memory of the last quarter exceeds that of the first quarter by more than 15 %.
# With --window the game runs in a window on a display of its own (Xvfb), in real time, drawn
# with the software renderer, and is stopped with SIGTERM after MINUTES: it must exit with 0.
# Usage: bench/soak.sh [--window] [MINUTES] (default 30). Not part of CI: ./dev soak runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
window=0
if [ "${1:-}" = "--window" ]; then window=1; shift; fi
minutes=${1:-30}
bin=build-asan/mousetrail
[ -x "$bin" ] || { echo "soak: build the sanitizer build first (./dev test does)"; exit 1; }
frames=$((minutes * 60 * 60))
work=$(mktemp -d)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
# A small quarantine: freed memory parked by the sanitizer would read as growth.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=8 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Third-party leaks at exit (the window's libraries); ours still fail.
export LSAN_OPTIONS=suppressions="$(pwd)/tests/lsan.supp":print_suppressions=0
start=$(date +%s)
if [ $window -eq 1 ]; then
  command -v Xvfb >/dev/null || { echo "soak: --window needs Xvfb (./dev setup installs it)"; exit 1; }
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset 2>/dev/null)
  xvfb=$!
  read -r -t 10 display <&3 || { echo "soak: Xvfb did not start"; exit 1; }
  # The GL driver that SDL opens at run time is closed again before the leak check, which
  # then reports what the driver keeps for the process's life with stacks it cannot name.
  # Loaded from the start (after the sanitizer's own runtime, which must come first) it stays,
  # and the check sees only our allocations and those the suppressions file names.
  preload=""
  asan_rt=$(gcc -print-file-name=libasan.so 2>/dev/null || true)
  multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
  if [ -f "$asan_rt" ]; then
    preload=$asan_rt
    for lib in "/usr/lib/$multiarch/libGLX_mesa.so.0" "/usr/lib/$multiarch/dri/swrast_dri.so" \
               "/usr/lib/$multiarch/libudev.so.1"; do
      [ -f "$lib" ] && preload="$preload $lib"
    done
  fi
  DISPLAY=":$display" LD_PRELOAD="$preload" "$bin" --autoplay --test-config --seed 2024 \
    --size 1280x720 --data-dir "$work/data" >"$work/log" 2>&1 &
  pid=$!
  ( sleep $((minutes * 60)); kill -TERM $pid 2>/dev/null ) &
else
  export SDL_VIDEODRIVER=dummy
  "$bin" --headless --no-render --autoplay --test-config --seed 2024 --frames "$frames" \
    --data-dir "$work/data" >"$work/log" 2>&1 &
  pid=$!
fi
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
what=$([ $window -eq 1 ] && echo "real time in a window" || echo "game time")
echo "soak: $minutes min of $what in ${elapsed}s; resident memory first quarter ${first} kB, last quarter ${last} kB ($n samples)"
awk -v a="$first" -v b="$last" 'BEGIN{exit !(b <= a * 1.15)}' || { echo "soak: memory grew"; exit 1; }
echo "soak: ok"
