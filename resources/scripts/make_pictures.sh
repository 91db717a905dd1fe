#!/usr/bin/env bash
# Makes all 56 pictures in resources/pictures/ and the list of them in
# resources/pictures.qrc. Needs lilypond, ImageMagick, cmake and Qt 6 (Gui).
#   resources/scripts/make_pictures.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
res="$(dirname "$here")"
build="${PAINTER_BUILD:-/tmp/beatlark-painter}"

python3 "$here/make_notation.py"      # groups, levels, time signatures
cmake -S "$here/painter" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
"$build/paint_pictures" "$res"         # icons, marks, canvasback, cover

{
  echo '<!DOCTYPE RCC>'
  echo '<!-- The program'"'"'s pictures, opened by bare name as ":/pictures/<name>.png". -->'
  echo '<RCC version="1.0">'
  echo '<qresource prefix="/">'
  (cd "$res" && ls pictures/*.png | LC_ALL=C sort | sed 's|.*|  <file>&</file>|')
  echo '</qresource>'
  echo '</RCC>'
} > "$res/pictures.qrc"
echo "$(ls "$res"/pictures/*.png | wc -l) pictures listed in resources/pictures.qrc"
