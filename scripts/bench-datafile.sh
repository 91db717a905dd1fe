#!/usr/bin/env bash
# The program's start with a data file it cannot read (a measurement, not a
# test): with no data file, then with a pipe, a link to /dev/zero and a
# 100 MB file in the place of mydata.txt, the time from the start to the
# first painted window and the peak resident memory, the real program
# under Xvfb with sound to a private PulseAudio null sink when PulseAudio
# is installed. Each case runs three times in a fresh home folder and lets
# the program run 4 s before it is ended.
#
#   scripts/bench-datafile.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
# One X server for the whole run, so each start is timed without its own.
if [ "${BENCH_DATAFILE_INSIDE:-}" != 1 ]; then
  BENCH_DATAFILE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash "$0" "$BUILD"
fi
APP=$(realpath "$BUILD/beatlark")
WORK=$(mktemp -d /tmp/beatlark-datafile.XXXXXX)
. scripts/headless-pulse.sh
cleanup() { stop_headless_pulse; rm -rf "$WORK"; }
trap cleanup EXIT
if command -v pulseaudio >/dev/null; then start_headless_pulse || echo "(PulseAudio did not start; the program runs silent)"; fi

# make_case NAME DATA-FOLDER: puts the case's mydata.txt into the folder.
make_case() {
  case $1 in
    none) ;;
    pipe) mkfifo "$2/mydata.txt" ;;
    dev-zero) ln -s /dev/zero "$2/mydata.txt" ;;
    100MB) head -c 100000000 /dev/zero | tr '\0' 'x' >"$2/mydata.txt" ;;
  esac
}

echo "== start with an unreadable data file: first painted window (ms after the start), peak resident memory (MiB)"
for name in none pipe dev-zero 100MB; do
  printf ' %-9s' "$name"
  for _ in 1 2 3; do
    home=$WORK/home
    rm -rf "$home"
    mkdir -p "$home/.local/share/Beatlark/Beatlark"
    make_case "$name" "$home/.local/share/Beatlark/Beatlark"
    t=$(python3 -c 'import time; print(time.monotonic_ns() // 1000)')
    HOME=$home XDG_DATA_HOME=$home/.local/share BEATLARK_STARTUP_TIMES=1 \
      /usr/bin/time -f "rss %M" -o "$WORK/rss" timeout 4 "$APP" >"$WORK/out" 2>&1 || true
    painted=$(awk -v t="$t" '$1 == "startup" && $2 == "painted" { printf "%.0f", ($3 - t) / 1000 }' "$WORK/out")
    rss=$(awk '$1 == "rss" { printf "%.1f", $2 / 1024 }' "$WORK/rss")
    printf '  %s ms %s MiB' "${painted:-?}" "${rss:-?}"
  done
  echo
  grep -h '^beatlark: the saved totals' "$WORK/out" | sed "s|^beatlark: |   told: |; s|$home/||" || true
done
