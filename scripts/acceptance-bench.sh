#!/usr/bin/env bash
# The longer acceptance benchmark: the real program under private X and
# PulseAudio servers, measured the way a rhythm trainer is judged.
#   - tap timing at 180 bpm with semiquavers while pages turn,
#   - the metronome's lateness over 16 bars,
#   - key press to the tap's sound,
#   - the end-to-end scenario with every tap in the tick it was pressed in,
#   - 200 tests back to back on the test clock (soak), then the same soak
#     under AddressSanitizer and UndefinedBehaviorSanitizer.
# Figures go to standard output and to $OUT (default build/acceptance-bench).
#   BUILD=dir        build folder (default build)
#   SANITIZE=0       skip the sanitizer build, soak and scenario
#   SBUILD=dir       sanitizer build folder (default: the build folder + -sanitize)
#   SOAK_TESTS=n     tests in the soak (default 200)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
out=${OUT:-$build/acceptance-bench}
soak_tests=${SOAK_TESTS:-200}
mkdir -p "$out"
failed=0

step() { printf '\n== %s\n' "$*"; }

step "build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target beatlark-acceptance test_acceptance || exit 1

step "tap timing, metronome, tap-to-sound (real clock, Xvfb, PulseAudio null sink)"
bash "$root/tools/acceptance/run-headless.sh" "$build/tools/acceptance/beatlark-acceptance" bench | tee "$out/bench.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || failed=1

step "the end-to-end scenario with exact taps (every key in the tick it was pressed in)"
bash "$root/tools/acceptance/run-headless.sh" "$build/tools/acceptance/beatlark-acceptance" scenario --exact \
  >"$out/scenario-exact.txt" 2>&1
rc=$?
if [ $rc -eq 0 ]; then
  echo "exact scenario: passed ($(grep -c '^CHECK .* ok' "$out/scenario-exact.txt") checks)"
else
  echo "exact scenario: FAILED (exit $rc), see $out/scenario-exact.txt"
  grep -E '^CHECK .* FAIL' "$out/scenario-exact.txt" | head -10
  failed=1
fi
grep -E '^FIGURE test[12].taps_a_tick_late' "$out/scenario-exact.txt"

step "soak: $soak_tests tests on the test clock"
BEATLARK_SOAK_TESTS=$soak_tests QT_QPA_PLATFORM=offscreen \
  "$build/tests/test_acceptance" --gtest_filter='Soak*' --gtest_output="json:$out/soak.json" | tail -3
[ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
grep -E '"(tests_completed|notes_scored|virtual_seconds|heap_growth_bytes)"' "$out/soak.json" | tr -d ' ,'

if [ "${SANITIZE:-1}" != 0 ]; then
  step "soak under AddressSanitizer and UndefinedBehaviorSanitizer"
  sbuild=${SBUILD:-$build-sanitize}
  cmake -S "$root" -B "$sbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEATLARK_SANITIZE=ON >/dev/null || exit 1
  cmake --build "$sbuild" -j "$(nproc)" --target test_acceptance beatlark-acceptance || exit 1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  BEATLARK_SOAK_TESTS=$soak_tests QT_QPA_PLATFORM=offscreen \
    "$sbuild/tests/test_acceptance" --gtest_filter='Soak*' >"$out/soak-sanitized.txt" 2>&1
  rc=$?
  if [ $rc -eq 0 ] && ! grep -qE 'runtime error|ERROR: (Address|Leak)Sanitizer' "$out/soak-sanitized.txt"; then
    echo "sanitized soak: clean"
  else
    echo "sanitized soak: NOT clean (exit $rc), see $out/soak-sanitized.txt"
    grep -E 'runtime error|ERROR: |SUMMARY' "$out/soak-sanitized.txt" | head -20
    failed=1
  fi

  step "the end-to-end scenario under AddressSanitizer and UndefinedBehaviorSanitizer"
  LSAN_OPTIONS="suppressions=$root/tools/acceptance/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    bash "$root/tools/acceptance/run-headless.sh" "$sbuild/tools/acceptance/beatlark-acceptance" scenario --tolerance 1 \
    >"$out/scenario-sanitized.txt" 2>&1
  rc=$?
  if [ $rc -eq 0 ] && ! grep -qE 'runtime error|ERROR: (Address|Leak)Sanitizer' "$out/scenario-sanitized.txt"; then
    echo "sanitized scenario: clean ($(grep -c '^CHECK .* ok' "$out/scenario-sanitized.txt") checks passed)"
  else
    echo "sanitized scenario: NOT clean (exit $rc), see $out/scenario-sanitized.txt"
    grep -E 'FAIL|runtime error|ERROR: |SUMMARY' "$out/scenario-sanitized.txt" | head -20
    failed=1
  fi
fi

step "figures"
grep -E '^(FIGURE|CHECK .*target)' "$out/bench.txt"
exit $failed
