#!/usr/bin/env bash
# Makes the pictures in docs/screenshots from the game itself, so that they stay true as the
# game changes. Usage: tools/screenshots.sh [BINARY [SHOT...]] (./dev screenshots runs it with
# build/mousetrail and every shot).
#
# Most shots are replays written here from a few lines of scripted input (taps on interface
# buttons by their object path, held direction buttons, the back key) and played headless with
# a fixed seed, so that the same game makes the same picture. The stored settings a shot starts
# from (the language, a saved run) are part of its replay; the player's own settings on this
# machine are never read or written. `--until PATH+N` stops a run N frames after the screen the shot is about is shown, so
# a shot that does not reach its screen fails instead of picturing another one. The developer
# tools open only from the keyboard, which a replay does not drive: those shots press the keys
# in a real window under Xvfb.
#
# Any shot that cannot be made ends the script with a message naming it and exit code 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(readlink -f "${1:-$root/build/mousetrail}")
[ $# -gt 0 ] && shift
only=("$@")
out="$root/docs/screenshots"
[ -x "$bin" ] || { echo "screenshots: no game binary at $bin (run ./dev build first)" >&2; exit 1; }
for tool in Xvfb xdotool identify; do
  command -v $tool >/dev/null || { echo "screenshots: $tool is missing (./dev setup installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=""
game=""
trap 'kill $game $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
version=$("$bin" --version | cut -d' ' -f2)
seed=7
made=0
made_names=" "
start=$(date +%s)
# The local player's name on the game service is the login name: the same on every machine.
export SDL_AUDIODRIVER=dummy USER=Player
unset USERNAME LOGNAME

fail() { # shot, what
  echo "screenshots: $1: $2" >&2
  [ -f "$work/$1.log" ] && tail -15 "$work/$1.log" >&2
  exit 1
}

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local n
  for n in "${only[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}

# --- Replays from scripted input ---------------------------------------------------------------
# A script is one step a line, in frames of 1/60 s:
#   wait N              N frames with nothing held
#   hold BUTTON N       N frames with the registry button held ("Down", "Left"...)
#   tap PATH            tap the interface button at PATH at the start of the next frame
#   back                the back key goes down in the next frame
# Options of a replay: store KIND KEY VALUE (a stored setting the run starts from), test-config,
# offline. The replay ends with a frame more than the script, so that a run stopped at the
# script's end (or earlier, by --until) never reaches the replay's end and its state check.
replay() { # out.replay [option...] < script
  local file=$1; shift
  local tc=0 off=0 store=""
  while [ $# -gt 0 ]; do
    case "$1" in
      test-config) tc=1 ;;
      offline) off=1 ;;
      store) store+="store $2 $3 $4"$'\n'; shift 3 ;;
      *) echo "screenshots: unknown replay option $1" >&2; return 2 ;;
    esac
    shift
  done
  awk -v version="$version" -v seed="$seed" -v tc="$tc" -v off="$off" -v store="$store" '
    BEGIN { dt = "0x1.111112p-6"; n = 0 }
    /^[[:space:]]*(#|$)/ { next }
    $1 == "wait" && NF == 2 { body = body "f " $2 " " dt "\n"; n += $2; next }
    $1 == "hold" && NF == 3 { body = body "f " $3 " " dt " " $2 "\n"; n += $3; next }
    $1 == "tap" && NF == 2 { body = body "p " $2 "\n"; next }
    $1 == "back" && NF == 1 { body = body "b\n"; next }
    { print "screenshots: bad script line: " $0 > "/dev/stderr"; bad = 1; exit 2 }
    END {
      if (bad) exit 2
      body = body "f 1 " dt "\n"; n += 1
      printf "mousetrail-replay 1\ngame %s\nseed %s\n", version, seed
      printf "setting test-config %s\nsetting autoplay 0\nsetting offline %s\n%s", tc, off, store
      printf "frames %d\n%send %d 0000000000000000\n", n, body, n
    }' >"$file"
}

frames_of() { awk '/^frames /{ print $2 - 1 }' "$1"; }

# Plays a replay headless and keeps the last frame as docs/screenshots/NAME.png.
# shot NAME SIZE REPLAY [mousetrail options...]: without --until the shot is the script's
# last frame.
shot() {
  local name=$1 size=$2 file=$3; shift 3
  local args=("$@")
  [[ " ${args[*]} " == *" --until "* || " ${args[*]} " == *" --frames "* ]] ||
    args+=(--frames "$(frames_of "$file")")
  "$bin" --replay "$file" --headless --size "$size" --screenshot "$work/$name.png" "${args[@]}" \
    >"$work/$name.log" 2>&1 || fail "$name" "the game ended with exit code $? (its log follows)"
  # A tap that finds no button means the game has left the script.
  grep -q "replay: frame" "$work/$name.log" && fail "$name" "$(grep -m1 "replay: frame" "$work/$name.log")"
  keep "$name"
}

keep() { # name: the picture made in the work folder goes to docs/screenshots
  [ -s "$work/$1.png" ] || fail "$1" "no picture was written"
  cp "$work/$1.png" "$out/$1.png"
  made=$((made + 1))
  made_names+="$1 "
  echo "screenshots: $1 ($(identify -format '%wx%h' "$out/$1.png"))"
}

# The frame count --until reported for PATH in a shot's log.
shown_after() { # name path
  sed -n "s|^mousetrail: $2 shown after \([0-9]*\) frames$|\1|p" "$work/$1.log" | head -n1
}

# Paths the scripts tap, and the screens they wait for.
menu=MainMenu
popups=$menu/Popups
dialogs=InGameMenu/Dialogs
vi=(store i KEY_LANGUAGE 1)
# A run saved after some levels: the menu offers to resume it.
saved_run() { # completed-levels lives
  echo store i KEY_COMPLETED_LEVELS "$1" store f KEY_PLAYED_TIME_IN_SECS 1385.5 \
    store i KEY_LEFT_LIVES "$2" store i KEY_COLLECTED_POWERUPS 6 store i KEY_KILLED_GHOSTS 2 \
    store i KEY_BEING_REVIVED 0 store i KEY_IS_HEROIC_MODE 0
}

# From the start of the game to the main menu, once the sign-in is over and the banner shows.
to_menu="wait 200"
# New Game, Normal: the play scene opens with an interstitial advertisement, which the back key
# closes once it may be closed; the level's start dialog is then in front.
new_game="$to_menu
tap $menu/MenuButtons/NewGameButton
wait 50
tap $popups/ChooseDifficultyDialog/Panel/NormalButton
wait 200
back
wait 50"
start_level="tap $dialogs/StartLevelDialog/Panel/StartButton
wait 30"

# --- The shots ---------------------------------------------------------------------------------
big=1280x720
portrait=720x1280

for lang in en vi; do
  opts=(); [ $lang = vi ] && opts=("${vi[@]}")
  if wanted loading_$lang; then
    replay "$work/loading_$lang.replay" "${opts[@]}" <<<"wait 100"
    shot loading_$lang $big "$work/loading_$lang.replay" --until LoadingCanvas+20
  fi
  if wanted menu_$lang; then
    # shellcheck disable=SC2046
    replay "$work/menu_$lang.replay" "${opts[@]}" $(saved_run 3 4) <<<"wait 400"
    shot menu_$lang $big "$work/menu_$lang.replay" --until $menu/MenuButtons/ResumeButton+160
  fi
  if wanted dialog_$lang; then
    replay "$work/dialog_$lang.replay" "${opts[@]}" <<EOF
$to_menu
tap $menu/CornerButtons/SettingsButton
wait 100
EOF
    shot dialog_$lang $big "$work/dialog_$lang.replay" --until $popups/SettingsDialog+40
  fi
  if wanted avatar_dialog_$lang; then
    # The video that pays for a change has loaded by then.
    replay "$work/avatar_dialog_$lang.replay" "${opts[@]}" <<EOF
$to_menu
wait 100
tap $menu/Profile/Signed/AvatarButton
wait 100
EOF
    shot avatar_dialog_$lang $big "$work/avatar_dialog_$lang.replay" --until $popups/ChangeAvatarDialog+40
  fi
  if wanted leaderboard_$lang; then
    # The test configuration reads a made-up leaderboard; the list loads in 1.5 s.
    replay "$work/leaderboard_$lang.replay" "${opts[@]}" test-config <<EOF
$to_menu
tap $menu/MenuButtons/MoreButtons/LeaderboardButton
wait 200
EOF
    shot leaderboard_$lang $big "$work/leaderboard_$lang.replay" --until $popups/LeaderboardPopup+130
  fi
done

if wanted difficulty_dialog; then
  replay "$work/difficulty_dialog.replay" <<EOF
$to_menu
tap $menu/MenuButtons/NewGameButton
wait 100
EOF
  shot difficulty_dialog $big "$work/difficulty_dialog.replay" --until $popups/ChooseDifficultyDialog+40
fi

if wanted level_start; then
  replay "$work/level_start.replay" <<<"$new_game"
  shot level_start $big "$work/level_start.replay"
fi

for tab in 1:guide_cats 2:guide_power_ups; do
  name=${tab#*:}
  wanted "$name" || continue
  # A moment into the tab's clip.
  replay "$work/$name.replay" <<EOF
$to_menu
tap $menu/MenuButtons/MoreButtons/GuideButton
wait 40
tap $popups/GuideDialog/Panel/Tabs/Tab${tab%%:*}
wait 200
EOF
  shot "$name" $big "$work/$name.replay" --until $popups/GuideDialog+189
done

# The pause dialog a moment into the first level, in a landscape and a portrait window; from
# there, the layout editor.
pause="$new_game
$start_level
hold Down 4
wait 30
back
wait 60"
if wanted pause_dialog; then
  replay "$work/pause_dialog.replay" <<<"$pause"
  shot pause_dialog $big "$work/pause_dialog.replay" --until $dialogs/PauseDialog+40
fi
if wanted pause_portrait; then
  replay "$work/pause_portrait.replay" <<<"$pause"
  shot pause_portrait $portrait "$work/pause_portrait.replay" --until $dialogs/PauseDialog+40
fi
if wanted layout_editor; then
  replay "$work/layout_editor.replay" <<EOF
$pause
tap $dialogs/PauseDialog/Panel/ChangeLayoutButton
wait 100
EOF
  shot layout_editor $big "$work/layout_editor.replay" --until $dialogs/PauseDialog/ChangeControlLayoutPanel+60
fi

# The bot plays a new run: the frames show a trail on its way (in the second level, landscape;
# the first, portrait).
bot() { # name size frames
  "$bin" --autoplay --seed $seed --headless --size "$2" --frames "$3" --data-dir "$work/$1.data" \
    --screenshot "$work/$1.png" >"$work/$1.log" 2>&1 || fail "$1" "the game ended with exit code $?"
  keep "$1"
}
wanted play_trail && bot play_trail $big 5000
wanted play_portrait && bot play_portrait $portrait 900

# A run resumed at level 8 with its last life: the mouse leaves the edge, a cat catches its
# trail, the failure spreads along it and the fail dialog opens; View Result shows the run's
# figures.
caught="$to_menu
tap $menu/MenuButtons/ResumeButton
wait 60
$start_level
wait 10
hold Right 5
wait 60
hold Down 5
wait 50
hold Right 5
wait 40
hold Up 5"
if wanted fail_dialog || wanted play_failure || wanted result_dialog; then
  # shellcheck disable=SC2046
  replay "$work/fail_dialog.replay" $(saved_run 7 1) <<<"$caught
wait 600"
  shot fail_dialog $big "$work/fail_dialog.replay" --until $dialogs/FailDialog+40
  failed=$(shown_after fail_dialog $dialogs/FailDialog)
  [ -n "$failed" ] || fail fail_dialog "the game did not say when the fail dialog showed"
  # The spread, a little before the dialog opens.
  shot play_failure $big "$work/fail_dialog.replay" --frames $((failed - 25))
  # shellcheck disable=SC2046
  replay "$work/caught.replay" $(saved_run 7 1) <<<"$caught"
  # shellcheck disable=SC2046
  replay "$work/result_dialog.replay" $(saved_run 7 1) <<EOF
$caught
wait $((failed + 40 - $(frames_of "$work/caught.replay")))
tap $dialogs/FailDialog/Panel/ViewResultButton
wait 200
EOF
  shot result_dialog $big "$work/result_dialog.replay" --until $dialogs/ViewResultDialog+40
fi

# --- The developer tools, in a real window ---------------------------------------------------
# They open from the keyboard only, which a replay does not drive: the game runs in a window
# under Xvfb (a display of its own), xdotool presses the keys and clicks, and the game keeps
# its last frame when it is told to stop. -noreset keeps the server from starting over (and
# taking the game's window) whenever a short xdotool call was its last client.
if wanted log_console || wanted settings_editor || wanted settings_clear_all; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  exec 3>&-
  [ -s "$work/display" ] || fail log_console "Xvfb did not start"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
fi

# window_shot NAME [--until PATH+N] STEP...: a step is "key KEY", "click X Y" (window pixels),
# "type TEXT" or "sleep SECONDS"; the game starts on a fresh data folder and shows its menu
# first. With --until the game stops itself at that screen (and a step that missed it fails the
# shot); without, it is stopped after the steps.
window_shot() {
  local name=$1; shift
  local until=()
  if [ "${1:-}" = --until ]; then until=(--until "$2"); shift 2; fi
  "$bin" --seed $seed --size $big --data-dir "$work/$name.data" --screenshot "$work/$name.png" \
    "${until[@]}" >"$work/$name.log" 2>&1 &
  game=$!
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid $game 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    kill -0 $game 2>/dev/null || fail "$name" "the game exited early"
    sleep 0.1
  done
  [ -n "$win" ] || fail "$name" "no window of the game appeared"
  sleep 3
  local step w
  for step in "$@"; do
    read -r -a w <<<"$step"
    case "${w[0]}" in
      key) xdotool windowfocus --sync "$win" key "${w[1]}" ;;
      click) xdotool windowfocus --sync "$win" mousemove --window "$win" "${w[1]}" "${w[2]}" click 1 ;;
      type) xdotool windowfocus --sync "$win" type --delay 50 "${w[1]}" ;;
      sleep) sleep "${w[1]}" ;;
      *) false ;;
    esac >/dev/null 2>&1 || fail "$name" "xdotool could not do: $step"
    sleep 0.5
  done
  if [ ${#until[@]} -gt 0 ]; then
    for _ in $(seq 30); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  else
    sleep 0.5
    kill -0 $game 2>/dev/null || fail "$name" "the game crashed"
  fi
  kill -TERM $game 2>/dev/null || true
  wait $game || fail "$name" "the game ended with exit code $?"
  game=""
  keep "$name"
}
wanted log_console && window_shot log_console "key F9"
# The editor stores what is typed: the language turns to Vietnamese behind it.
wanted settings_editor && window_shot settings_editor "key F10" "click 645 107" "type 1" "key Return"
wanted settings_clear_all && window_shot settings_clear_all \
  --until $menu/ConfirmDialog/Content/Panel/YesNoButtons/YesButton+20 "key F10" "click 1043 588"

for n in "${only[@]}"; do
  [[ "$made_names" == *" $n "* ]] || fail "$n" "no such shot (the names are those of docs/screenshots)"
done
echo "screenshots: $made pictures in docs/screenshots in $(($(date +%s) - start)) s"
