#!/usr/bin/env bash
# Fuzzes every target (or those named) for FUZZ_SECONDS each, FUZZ_JOBS at a time.
# New inputs go to <build>/fuzz-work/<target>/ (the checked-in seeds stay as they are); a crash
# input lands there as crash-*, leak-* or timeout-* and is copied to fuzz/regressions/<target>/
# to be fixed and kept. Besides the checked-in seeds each target starts from the seeds
# fuzz/seeds/make_seeds.sh makes from the built game (saves of long games among them), and may
# build inputs a quarter larger than the largest seed.
set -u
build=${1:?usage: run.sh BUILD_DIR [TARGET...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-1}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); targets+=("$n"); done
fi
export TARNWICK_HEADLESS=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds="$build/fuzz-work/seeds"
bash "$root/fuzz/seeds/make_seeds.sh" "$build" "$seeds" || exit 1

# The largest seed of a target, plus a quarter (libFuzzer's own default, 4096, at least).
max_len() {
  local largest
  largest=$(find "$root/fuzz/corpus/$1" "$seeds/$1" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  largest=${largest:-0}
  local len=$((largest + largest / 4))
  [ "$len" -lt 4096 ] && len=4096
  echo "$len"
}

run_one() {
  local name=$1 work="$build/fuzz-work/$1"
  mkdir -p "$work/corpus" "$root/fuzz/regressions/$name" "$seeds/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
    -max_len="$(max_len "$name")" -artifact_prefix="$work/" \
    "$work/corpus" "$root/fuzz/corpus/$name" "$seeds/$name" > "$work/log.txt" 2>&1
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' | tail -1)
  for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -f "$crash" ] && cp "$crash" "$root/fuzz/regressions/$name/"
  done
  local found
  found=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "fuzz $name: ${runs:-?} executions in ${seconds}s, $found findings, exit $rc (log $work/log.txt)"
  return $rc
}

status=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
done
while [ $running -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
exit $status
