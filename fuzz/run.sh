#!/usr/bin/env bash
# ./fuzz/run.sh <seconds>: builds the fuzz targets and runs all of them
# within the given seconds together (60 by default; each target gets an equal
# share, at least 5 s). The corpus of target <name>_fuzz starts from the
# test fixtures of its file kinds (tests/*/data, by extension) and the seeds
# in fuzz/seeds/<name>/, and grows in build-fuzz/corpus/<name>/. A crash, a
# sanitizer finding, a leak, a hang (10 s for one input) or running out of
# memory makes the exit status non-zero; the input is left in
# build-fuzz/crashes/<name>/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
"$root/fuzz/build.sh"

# The file kinds each target reads.
extensions() {
  case "$1" in
    netread) echo "net mat dat ged bs zgr mac mol" ;;
    partition) echo "clu per" ;;
    vector) echo "vec" ;;
    cluster) echo "cls" ;;
    hierarchy) echo "hie" ;;
    project) echo "vxp" ;;
    settings) echo "ini" ;;
    macro) echo "mcr log" ;;
    shapes) echo "cfg" ;;
    dl) echo "dat" ;;
    gedcom) echo "ged" ;;
    molecule) echo "mol mac bs zgr" ;;
    *) echo "" ;;
  esac
}

targets=()
for bin in "$out"/bin/*_fuzz; do
  [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$bin")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 5 ] || share=5

status=0
for bin in "${targets[@]}"; do
  name=$(basename "$bin" _fuzz)
  corpus="$out/corpus/$name"
  crashes="$out/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  for ext in $(extensions "$name"); do
    find "$root"/tests/*/data -type f -name "*.$ext" -exec cp -t "$corpus" {} + 2>/dev/null || true
  done
  for d in "$root"/tests/*/data/"$name"; do [ -d "$d" ] && cp -r -t "$corpus" "$d"/.; done
  [ -d "$root/fuzz/seeds/$name" ] && cp -r -t "$corpus" "$root/fuzz/seeds/$name"/. 2>/dev/null || true
  # A fixed seed, so that a finding of test.sh comes back when run again;
  # VEXAL_FUZZ_SEED=0 lets libFuzzer choose one for a longer search.
  options=(-seed="${VEXAL_FUZZ_SEED:-1}" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=65536
           -artifact_prefix="$crashes/" -print_final_stats=1)
  # A dictionary of the format's words, when the target has one.
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "fuzzing $name for $share s"
  if ! "$bin" "${options[@]}" "$corpus"; then
    echo "fuzz target $name failed: see $crashes/" >&2
    status=1
  fi
done
exit $status
