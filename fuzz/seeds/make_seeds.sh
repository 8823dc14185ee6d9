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

# Saves late in games of computer players (a game that ends sooner is saved as it ended).
for map in "$game"/Maps/*.twm; do
  name=$(basename "$map" .twm)
  cp "$map" "$out/world/$name.twm"
  for days in 30 100 200; do
    [ -f "$out/world/${name}_$days.tws" ] && continue
    TARNWICK_HEADLESS=1 ASAN_OPTIONS=detect_leaks=0 "$build/twtool" play "$map" --seed 7 --days "$days" \
      --data "$game" --save "$out/world/${name}_$days.tws" > /dev/null
  done
done

cp "$game"/sml.fnt "$game"/std.fnt "$game"/big.fnt "$out/font/"
cp "$game"/objects.dat "$out/objects/"
python3 "$here/cut_bank.py" "$game/game.gfx" "$out/sprite_bank/spread96" 96
python3 "$here/cut_bank.py" "$game/game.gfx" "$out/sprite_bank/small200" 200 900
