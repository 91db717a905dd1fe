#!/usr/bin/env bash
# Takes the README's two screenshots from the real program in a virtual X
# server on the real clock: a listen-and-play test at 60 beats a minute in
# its second playing bar, keys tapped through XTest on every beat, and the
# results window of that test with its timing graph.
#
#   scripts/readme-screens.sh [build dir] [output dir, default docs]
# Writes test-in-progress.png and results.png. Needs Xvfb, ImageMagick's
# import and the xtap sender (tools/xtap).
set -euo pipefail
BUILD=${1:-build}
OUT=${2:-docs}
WORK=$(mktemp -d /tmp/beatlark-readme-screens.XXXXXX)
. "$(dirname "$0")/screen-session.sh"
start_screen_session "$BUILD" "$WORK"
mkdir -p "$OUT"

# The main window's frame: 960 x 644 at 0,0 (the form and the menu bar).
MAIN="960x644+0+0"
# Listen-and-play, 4 bars: the playing bars start about 10.05, 18.05, 26.05
# and 34.05 s after START, the test ends at 38 s. A key on every beat: a
# pair of quavers gets one key, so the taps after it in its bar are scored
# against earlier notes. Keys while the program plays a bar to listen to
# are not taps.
$XTAP click $START
$XTAP keys 10040 1000 28 space & keys=$!
shot 20.7 test-in-progress -crop "$MAIN" & inprogress=$!
sleep 41
wait "$keys" "$inprogress"
$XTAP click $RESULTS
sleep 2
import -window Results "$WORK/results.png"
cp "$WORK/test-in-progress.png" "$WORK/results.png" "$OUT/"
rm -rf "$WORK"
echo "screenshots in $OUT: test-in-progress.png, results.png"
