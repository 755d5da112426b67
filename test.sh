#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# program in both editions (vexal, and vexal-vastro without vertex data, whose
# completeness tests run as well) and its tests, then the Qt-free libraries
# again under the address and undefined-behaviour sanitizers, then a minute of
# fuzzing shared by the readers.
#
# It has to fit a machine with two cores, where compiling is most of its time:
# both builds precompile the system headers of each target (VEXAL_PCH, see
# CMakeLists.txt), the test programs' own code is compiled at -O1 and the
# sanitizer build keeps line tables only and runs its libraries at -Og (see
# cmake/VexalLibrary.cmake), and the fuzz targets build side by side. The
# sanitizer build runs the tests of a suite in one program start
# (VEXAL_TEST_GROUPS, see cmake/VexalTestGroups.cmake).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXAL_VASTRO=ON -DVEXAL_PCH=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXAL_WITH_QT=OFF -DVEXAL_SANITIZE=ON \
  -DVEXAL_PCH=ON >/dev/null
cmake --build build-asan -j "$jobs"

status=0
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") | tee -a "$summary" || status=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs") | tee -a "$summary" || status=1

# Coverage-guided fuzzing of the file readers, one minute shared by the targets; its
# output goes to build-fuzz/fuzz.log and is shown when a target fails.
fuzzed=0
fuzzfailed=0
if command -v clang++ >/dev/null 2>&1; then
  mkdir -p build-fuzz
  if fuzz/run.sh "${VEXAL_FUZZ_SECONDS:-60}" > build-fuzz/fuzz.log 2>&1; then
    fuzzed=1
    grep -E '^(fuzzing|Done)' build-fuzz/fuzz.log || true
  else
    fuzzfailed=1
    status=1
    tail -n 60 build-fuzz/fuzz.log
  fi
else
  echo "fuzzing skipped: clang++ is not installed"
fi

# One closing line over everything that ran.
passed=0
failed=0
while read -r p f; do
  passed=$((passed + p))
  failed=$((failed + f))
done < <(sed -n -E 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\2 \1/p' "$summary" |
         awk '{print $1 - $2, $2}')
passed=$((passed + fuzzed))
failed=$((failed + fuzzfailed))
[ "$failed" -eq 0 ] || status=1
echo "tests: $passed passed, $failed failed"
exit $status
