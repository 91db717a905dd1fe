#!/usr/bin/env bash
# Installs the Debian packages needed to build and run Beatlark, with
# --test those the tests need too, with --bench those of the benchmarks,
# with --fuzz clang for the fuzz target.
# Only installs what is missing; uses sudo when not run as root.
set -euo pipefail

BUILD_PKGS=(cmake ninja-build g++ pkg-config qt6-base-dev libfluidsynth-dev
            fluid-soundfont-gm libportmidi-dev libsndfile1-dev libgtest-dev
            fonts-liberation libxtst-dev libpulse-dev libxcb1-dev)
TEST_PKGS=(xvfb xauth pulseaudio pulseaudio-utils imagemagick)
# scripts/bench-timing.sh: the desktop metronome it compares with, and a load.
BENCH_PKGS=(gtick stress-ng)
# scripts/fuzz-datafile.sh: clang with libFuzzer and the sanitizers' runtime.
FUZZ_PKGS=(clang libclang-rt-dev)

want=("${BUILD_PKGS[@]}")
if [ "${1:-}" = "--test" ]; then want+=("${TEST_PKGS[@]}"); fi
if [ "${1:-}" = "--bench" ]; then want+=("${TEST_PKGS[@]}" "${BENCH_PKGS[@]}"); fi
if [ "${1:-}" = "--fuzz" ]; then want+=("${FUZZ_PKGS[@]}"); fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
