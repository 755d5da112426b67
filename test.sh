#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# program and its tests, then the Qt-free libraries again under the address
# and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXAL_WITH_QT=OFF -DVEXAL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"

status=0
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs") || status=1
# Coverage-guided fuzzing of the file readers, one minute per target.
if command -v clang++ >/dev/null 2>&1; then
  fuzz/run.sh "${VEXAL_FUZZ_SECONDS:-60}" || status=1
else
  echo "fuzzing skipped: clang++ is not installed"
fi
exit $status
