#!/usr/bin/env bash
# SDL, Box2D and SQLite stay behind the engine: no engine header includes them (but the SDL
# boundary headers, engine/*/Sdl*.h, which only engine sources and tests include), and no game
# source includes them or a boundary header.
set -uo pipefail
src=${1:?usage: public_headers.sh SRC_DIR}
libs='(SDL[A-Za-z0-9_]*\.h|SDL2/|box2d/|sqlite3\.h)'
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
found=0
report() { [ -n "$1" ] && { echo "$2"; echo "$1"; found=1; }; }

engine=$(find "$src/engine" -name '*.h' ! -name 'Sdl*.h' -print0 \
  | xargs -0 grep -nE "$include$libs" /dev/null)
report "$engine" "engine headers that include SDL, Box2D or SQLite:"

game_dirs=()
for d in game ui scenes services diagnostics audio localization; do
  [ -d "$src/$d" ] && game_dirs+=("$src/$d")
done
game=$(grep -rnE "$include($libs|engine/[a-z]+/Sdl[A-Za-z]*\.h)" "${game_dirs[@]}")
report "$game" "game sources that include SDL, Box2D, SQLite or an engine SDL boundary header:"

[ $found -eq 0 ] && echo "public headers: ok"
exit $found
