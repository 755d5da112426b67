#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXAL_TESTS=OFF >/dev/null
cmake --build build --target vexal
exec build/vexal "$@"
