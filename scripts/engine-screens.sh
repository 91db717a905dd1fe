#!/usr/bin/env bash
# Runs a 4-bar test in each mode in a virtual X server with the real clock,
# taps along through XTest, and saves screenshots of the moments a player
# sees: the count-in text, "COUNT IN", a bar with "PLAY", the tap strip with
# marks and the cover after the end.
#
#   scripts/engine-screens.sh [build dir] [output dir]
# Needs Xvfb, ImageMagick's import and the xtap sender (tools/xtap).
set -euo pipefail
BUILD=${1:-build}
OUT=${2:-/tmp/beatlark-screens}
. "$(dirname "$0")/screen-session.sh"
start_screen_session "$BUILD" "$OUT"

# Listen-and-play at 60 beats a minute: the count-in from 2 s, listening
# bar 0 from 6 s ("PLAY" at 9 s), playing bar 0 from 10 s, the end at 38 s.
$XTAP click $START
shot 0.8 lp-1-countin-text & shot 3 lp-2-countin & shot 9.4 lp-3-play &
shot 12.6 lp-4-strip & shot 40 lp-5-end &
$XTAP keys 10000 500 56 space
sleep 5

# Play-through: chosen in the options window (closed with Escape).
$XTAP click $OPTIONS; sleep 1.5; $XTAP click $PLAYTHROUGH; sleep 0.5; $XTAP keys 0 100 1 Escape; sleep 1
$XTAP click $START
shot 0.8 pt-1-countin-text & shot 3 pt-2-countin & shot 5.5 pt-3-play &
shot 7.7 pt-4-strip & shot 23 pt-5-end &
$XTAP keys 5600 500 30 space
sleep 24
echo "screenshots in $OUT"
