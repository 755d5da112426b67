#!/usr/bin/env bash
# ./fuzz/run.sh <seconds>: builds the fuzz targets and runs them for the
# given seconds in all (60 by default), shared evenly among the targets (at
# least 5 seconds each). The corpus of target <name>_fuzz starts
# from the fixtures tests/*/data/<name>/ (all of tests/*/data when there are
# none) and grows in build-fuzz/corpus/<name>/. A crash, a sanitizer finding,
# a leak, a hang (10 s for one input) or running out of memory makes the exit
# status non-zero; the input is left in build-fuzz/crashes/<name>/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
"$root/fuzz/build.sh"

targets=("$out"/bin/*_fuzz)
per=$((seconds / ${#targets[@]}))
[ "$per" -ge 5 ] || per=5

status=0
for bin in "${targets[@]}"; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin" _fuzz)
  corpus="$out/corpus/$name"
  crashes="$out/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  for d in "$root"/tests/*/data/"$name"; do [ -d "$d" ] && seeds+=("$d"); done
  [ ${#seeds[@]} -gt 0 ] || seeds=("$root"/tests/*/data)
  find "${seeds[@]}" -type f -exec cp -t "$corpus" {} +
  options=(-max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -max_len=65536
           -artifact_prefix="$crashes/" -print_final_stats=1)
  # A dictionary of the format's words, when the target has one.
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "fuzzing $name for $per s (seeds: ${seeds[*]})"
  if ! "$bin" "${options[@]}" "$corpus"; then
    echo "fuzz target $name failed: see $crashes/" >&2
    status=1
  fi
done
exit $status
