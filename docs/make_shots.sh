#!/usr/bin/env bash
# make_shots.sh BUILD_DIR: plays every script of docs/shots/ through the built game and turns
# its last picture into docs/NAME.png at twice the game's size.
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
twtool="$build/twtool"
data="$build/game"
[ -x "$twtool" ] || { echo "make_shots: no $twtool; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$root"/docs/shots/*.txt; do
  name=$(basename "$script" .txt)
  # Every script starts the game afresh with no saved games.
  rm -rf "$work/save" && mkdir -p "$work/save"
  "$twtool" shot "$script" "$work/$name.bmp" --data "$data" --save-dir "$work/save" --out "$work" --seed 1
  python3 "$root/docs/bmp_to_png.py" --scale 2 "$work/$name.bmp" "$root/docs/$name.png"
  echo "docs/$name.png"
done
