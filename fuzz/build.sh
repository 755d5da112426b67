#!/usr/bin/env bash
# Builds every fuzz target fuzz/<name>_fuzz.cpp with clang++, libFuzzer and
# the address and undefined-behaviour sanitizers, linked directly with the
# Qt-free sources of src/platform, src/core, src/objects and src/files, the
# macro runner and the shape file reader (no CMake, no Qt).
# Output: build-fuzz/bin/<name>_fuzz (or under $FUZZ_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out/obj" "$out/bin"

# Line tables are all that the sanitizers' and libFuzzer's stack traces need;
# full debugging information (-g) made this build half as slow again.
flags=(-std=c++20 -gline-tables-only -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -I"$root/src" -w)

# Library objects: coverage-instrumented, rebuilt when the source or any
# header is newer than the object.
newest_header=$(find "$root/src" -name '*.h' -printf '%T@\n' | sort -n | tail -1)
objs=()
jobs=()
# Besides those, the macro runner (with the one analysis file it reports
# through) and the shape file reader with what it draws on.
extra=("$root"/src/replay/runner.cpp "$root"/src/replay/interpreter.cpp "$root"/src/replay/operands.cpp
       "$root"/src/analysis/objectinfo.cpp "$root"/src/export/shapes.cpp
       "$root"/src/export/exportattributes.cpp "$root"/src/export/bezier.cpp
       "$root"/src/export/pstext.cpp "$root"/src/export/eps.cpp "$root"/src/drawing/colors.cpp)
for src in "$root"/src/platform/*.cpp "$root"/src/core/*.cpp "$root"/src/objects/*.cpp "$root"/src/files/*.cpp "${extra[@]}"; do
  [ -f "$src" ] || continue
  rel=${src#"$root"/src/}
  obj="$out/obj/${rel//\//_}.o"
  objs+=("$obj")
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] ||
     [ "$(printf '%.0f' "$newest_header")" -gt "$(stat -c %Y "$obj")" ]; then
    jobs+=("$src|$obj")
  fi
done
if [ ${#jobs[@]} -gt 0 ]; then
  printf '%s\n' "${jobs[@]}" |
    xargs -P "$(nproc)" -I{} bash -c 'src=${1%|*}; obj=${1#*|}; shift; "$@" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"' _ {} "$cxx" "${flags[@]}"
fi
rm -f "$out/libvexal_fuzz.a"
ar rcs "$out/libvexal_fuzz.a" "${objs[@]}"

# The targets are compiled side by side too: one after the other they left
# all cores but one idle for minutes.
printf '%s\n' "$root"/fuzz/*_fuzz.cpp |
  xargs -P "$(nproc)" -I{} bash -c 'target=$1; out=$2; shift 2; name=$(basename "$target" .cpp)
    "$@" -fsanitize=fuzzer "$target" "$out/libvexal_fuzz.a" -o "$out/bin/$name" && echo "built $out/bin/$name"' \
    _ {} "$out" "$cxx" "${flags[@]}"
