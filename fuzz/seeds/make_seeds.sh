#!/usr/bin/env bash
# Seeds made from the built game rather than kept in the repository: saved games of long
# computer games on every shipped map, the real fonts, objects.dat and cuts of the real sprite
# bank. make_seeds.sh BUILD_DIR OUT_DIR writes OUT_DIR/<target>/.
set -eu
build=${1:?usage: make_seeds.sh BUILD_DIR OUT_DIR}
out=${2:?usage: make_seeds.sh BUILD_DIR OUT_DIR}
here=$(cd "$(dirname "$0")" && pwd)
game="$build/game"
mkdir -p "$out/world" "$out/font" "$out/objects" "$out/sprite_bank"

play() {
  TARNWICK_HEADLESS=1 ASAN_OPTIONS=detect_leaks=0 "$build/twtool" play "$@" --data "$game"
}

# Saves late in games of computer players, each day count with its own seed. A game that ends
# sooner is saved two days before its end, while its players still play.
for map in "$game"/Maps/*.twm; do
  name=$(basename "$map" .twm)
  cp "$map" "$out/world/$name.twm"
  for run in 30:7 100:7 200:13; do
    days=${run%:*} seed=${run#*:}
    [ -f "$out/world/${name}_$days.tws" ] && continue
    ended=$(play "$map" --seed "$seed" --days "$days" | sed -n 's/^final: \([0-9]*\) days.*/\1/p')
    [ -n "$ended" ] && [ "$ended" -lt "$days" ] && [ "$ended" -gt 3 ] && days=$((ended - 2))
    play "$map" --seed "$seed" --days "$days" --save "$out/world/${name}_${run%:*}.tws" > /dev/null
  done
done

cp "$game"/sml.fnt "$game"/std.fnt "$game"/big.fnt "$out/font/"
cp "$game"/objects.dat "$out/objects/"
python3 "$here/cut_bank.py" "$game/game.gfx" "$out/sprite_bank/spread96" 96
python3 "$here/cut_bank.py" "$game/game.gfx" "$out/sprite_bank/small200" 200 900
