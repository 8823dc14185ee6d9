#!/usr/bin/env bash
# computer_instructions.sh GAME_BUILD BENCH_BUILD: what computer play costs in instructions
# (callgrind), steadier than time on a busy machine:
#   - the whole 200-day game of twtool play on Sixfold Realm, seed 3, and its World::Tick share
#     (the rest is mostly the day lines' hashes, which the game does not make);
#   - a day-30 round of the benchmark game (BM_ComputerRound/30 of a -DTW_BENCH=ON build), the
#     mean of the rounds the benchmark played, and its worst single step.
# GAME_BUILD holds twtool and the game's data (build/ of make game, or any build with the data
# in build/game); BENCH_BUILD holds bench/tw_bench_states.
#   bench/computer_instructions.sh build build/release
set -eu
game=$1 bench=$2
data=$game/game
[ -d "$data" ] || data=$(dirname "$game")/game
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/game.cg" "$game/twtool" play "$data/Maps/sixfold_realm.twm" \
    --seed 3 --days 200 --data "$data" > "$work/game.txt" 2> "$work/game.err"
total=$(grep -m1 '^summary:' "$work/game.cg" | awk '{print $2}')
tick=$(callgrind_annotate --inclusive=yes "$work/game.cg" 2>/dev/null | grep -m1 'World::Tick(Fixed)' | awk '{gsub(",", "", $1); print $1}')
days=$(tail -1 "$work/game.txt")
awk -v t="$total" -v k="$tick" -v d="$days" 'BEGIN { printf "200-day game: %.3f G, World::Tick %.3f G (%s)\n", t / 1e9, k / 1e9, d }'

# One dump after every step, and an empty one before each round's untimed load: a round is the
# steps between two of those.
TARNWICK_HEADLESS=1 valgrind --tool=callgrind --callgrind-out-file="$work/round.cg" --toggle-collect='*PlayRound*' \
    --dump-after='*PlayStep*' --dump-before='*PauseTiming*' "$bench/bench/tw_bench_states" \
    --benchmark_filter='BM_ComputerRound/30$' > /dev/null 2>&1
n=$(ls "$work"/round.cg.* | wc -l)
for i in $(seq 1 "$n"); do
    f=$work/round.cg.$i
    kind=step
    grep -q '^desc: Trigger: --dump-before=.*PauseTiming' "$f" && kind=load
    echo "$kind $(grep -m1 '^totals:' "$f" | awk '{print $2}')"
done | awk '
    { sum += $2 }
    $1 == "step" && $2 > worst { worst = $2 }
    $1 == "step" { ++steps }
    $1 == "load" && steps > 0 { total += sum; sum = 0; steps = 0; ++rounds }
    END { if (steps > 0) { total += sum; ++rounds }
          printf "day-30 round: %.3f M (mean of %d), worst step %.3f M\n", total / rounds / 1e6, rounds, worst / 1e6 }'
