#!/usr/bin/env bash
# Reruns every benchmark (measurements, not tests) one after the other and
# prints each one's figures under the name of the table in
# docs/benchmarks.md that they belong to. About 40 minutes, most of it the
# fuzz run and the sanitizer build of the acceptance benchmark; the sound
# and timing figures are only as quiet as the machine (the timing bench
# ends with the host's steal).
#
#   scripts/bench-all.sh [build-dir]      (make bench: the same after the set-up and build)
#   FUZZ_SECONDS=n   length of the fuzz run (default 900; 0 leaves it out)
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FUZZ_SECONDS=${FUZZ_SECONDS:-900}
failed=()

# bench TABLES COMMAND...: runs one benchmark under a header naming its
# tables (the section titles of docs/benchmarks.md).
bench() {
  local table=$1
  shift
  printf '\n######## %s (docs/benchmarks.md): %s\n' "$table" "$*"
  "$@" || failed+=("$table")
}

scripts/install-deps.sh --bench || exit 1
bench "Timing beside gtick, Start-up" scripts/bench-timing.sh "$BUILD"
bench "Sound path" scripts/bench-audio.sh "$BUILD"
bench "Test engine" scripts/bench-engine.sh "$BUILD"
bench "Acceptance" env BUILD="$BUILD" scripts/acceptance-bench.sh
bench "Unreadable data file" scripts/bench-datafile.sh "$BUILD"
[ "$FUZZ_SECONDS" != 0 ] && bench "Fuzzing the data file" scripts/fuzz-datafile.sh "$FUZZ_SECONDS"

echo
if [ ${#failed[@]} -eq 0 ]; then
  echo "######## every benchmark ran to its end"
else
  printf '######## a benchmark exited non-zero (a target missed or a step failed): %s\n' "${failed[*]}"
  exit 1
fi
