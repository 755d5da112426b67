#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: scripts/deps.sh run|test|bench
set -euo pipefail

build_pkgs=(g++ cmake ninja-build qt6-base-dev libgl-dev libeigen3-dev
            liblapacke-dev
            libopenblas-serial-dev
            libmumps-seq-dev
            libmetis-dev
            libscotch-dev)
# Real clients that tests check our files with, and the fuzzer's compiler
# (one a line, so that additions merge cleanly).
test_pkgs=(
  googletest
  libgtest-dev
  xvfb
  xauth
  imagemagick
  r-base-core
  python3-sklearn
  ghostscript
  libxml2-utils
  clang
  libclang-rt-14-dev
  librsvg2-bin
  chromium
  pspp
  openbabel
  view3dscene
  python3-scipy
  r-cran-blockmodeling
  r-cran-sna
)
bench_pkgs=(libigraph-dev python3-igraph python3-networkx python3-numpy python3-matplotlib python3-sklearn
            r-cran-blockmodeling
            python3-scipy
            libopenblas-dev)

pkgs=("${build_pkgs[@]}")
case "${1:-run}" in
  run) ;;
  test) pkgs+=("${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  bench) pkgs+=("${bench_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
