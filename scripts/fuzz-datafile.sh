#!/usr/bin/env bash
# Fuzzes the data file (tests/fuzz/DataFileFuzz.cpp: the unscrambler line by
# line, the load of a whole file, every loaded value in its range) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; a measurement,
# not a test. Builds the target with clang in its own build folder and runs
# it on a corpus kept there (seeded from tests/fuzz/corpus and grown by
# every run), then prints libFuzzer's count of runs and whether it ended
# clean.
#
#   scripts/fuzz-datafile.sh [seconds, default 900] [largest input, default 4096]
#   FUZZ_BUILD=dir   build folder (default build-fuzz)
set -uo pipefail
cd "$(dirname "$0")/.."
TIME=${1:-900}
MAXLEN=${2:-4096}
FBUILD=${FUZZ_BUILD:-build-fuzz}
scripts/install-deps.sh --fuzz || exit 1
cmake -S . -B "$FBUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBEATLARK_FUZZ=ON >/dev/null || exit 1
cmake --build "$FBUILD" --target fuzz_datafile >/dev/null || exit 1
corpus=$FBUILD/fuzz-corpus
if [ ! -d "$corpus" ]; then
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/* "$corpus/"
fi
echo "== fuzz_datafile for $TIME s, inputs up to $MAXLEN bytes, corpus of $(ls "$corpus" | wc -l)"
"$FBUILD/tests/fuzz/fuzz_datafile" -max_total_time="$TIME" -max_len="$MAXLEN" "$corpus" >"$FBUILD/fuzz.log" 2>&1
rc=$?
grep -E '^Done [0-9]+ runs' "$FBUILD/fuzz.log" | sed 's/^/  /'
if [ $rc -eq 0 ]; then
  echo "  clean: no crash, no sanitizer report, no value out of range (exit 0); corpus now $(ls "$corpus" | wc -l)"
else
  echo "  FAILED (exit $rc), see $FBUILD/fuzz.log"
  grep -E 'ERROR|runtime error|SUMMARY|out of range' "$FBUILD/fuzz.log" | head -10
fi
exit $rc
