#!/usr/bin/env bash
# Builds Release with the benchmarks and runs every case, one line per case:
#   RATIO <case> vexal_s=<s> peer=<name> peer_s=<s> ratio=<vexal/peer>
#   MEMORY <case> bytes_per_line=<n>
# and, where a case compares its result with the peer's, a CHECK line saying
# what agreed or a MISMATCH line saying what differs.
# Each benchmark program writes its scratch files under a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
# With Qt, so that the painting case runs (offscreen, no display needed).
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXAL_BENCH=ON -DVEXAL_TESTS=OFF >/dev/null
cmake --build build-bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for b in build-bench/bench/bench_*; do
  # Qt's automatic moc leaves bench_*_autogen folders beside the programs.
  [ -f "$b" ] && [ -x "$b" ] || continue
  (cd "$scratch" && QT_QPA_PLATFORM=offscreen "$OLDPWD/$b")
done
