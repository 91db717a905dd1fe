#!/usr/bin/env python3
"""Engraves the notation pictures with LilyPond and crops them with ImageMagick.

Makes the 25 rhythm-group pictures, the level pictures l1..l8 and l1t, and the
time signatures t24..t54 in resources/pictures/. Needs `lilypond` (2.24) and
ImageMagick's `convert` on PATH. Run from anywhere:

    python3 resources/scripts/make_notation.py

Rhythm groups: drawn by the notation canvas at a quarter of their size with
their top at y 100 over `canvasback`, each a pen advance of notespace/4 after
the one before. So every group is engraved on the same one-line staff at the
same height (the staff line sits FRAME_ABOVE pixels below the picture's top),
and the beat is stretched to notespace pixels so that groups side by side read
as evenly spaced music. The staff line itself is left out: `canvasback` has it.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "pictures"))

# Engraving scale: a staff space of 40 pixels (10 at the drawn quarter size).
STAFF_SPACE_PX = 40
RESOLUTION = 600                      # dpi; 4.8 pt staff space -> 40 px
STAFF_SPACE_MM = 4.8 * 25.4 / 72
STAFF_SIZE_PT = 4.8 * 4               # LilyPond's staff size is four spaces
LINE_TOP_SS = 8                       # staff line this far below the page top

# Thickness of the staff line in pixels (LilyPond's line, thickness 1.2).
LINE_PX = 6

# The common vertical frame of the rhythm groups, in pixels of the picture:
# the staff line lies FRAME_ABOVE below the top; the picture is FRAME_HEIGHT.
FRAME_ABOVE = 240
FRAME_HEIGHT = 340

# name, notespace, LilyPond music for one beat (catalogue's "written as").
GROUPS = [
    ("crot", 201, "c4"),
    ("CR", 266, "r4"),
    ("quav", 286, "c8[ c]"),
    ("sniff", 288, "r8 c8"),
    ("semi", 430, "c16[ c c c]"),
    ("saus", 356, "c16[ c c8]"),
    ("wood", 364, "c8[ c16 c]"),
    ("dobe", 304, "c8.[ c16]"),
    ("trip", 405, r"\tuplet 3/2 { c8[ c c] }"),
    ("cq", 353, r"\tuplet 3/2 { c4 c8 }"),
    ("dqsq", 350, r"\tuplet 6/4 { c8.[ c16 c8] }"),
    ("rtrip", 413, r"\tuplet 3/2 { r8 c8[ c] }"),
    ("ssssss", 638, r"\tuplet 6/4 { c16[ c c c c c] }"),
    ("ssqq", 420, r"\tuplet 6/4 { c16[ c c8 c] }"),
    ("ssssq", 516, r"\tuplet 6/4 { c16[ c c c c8] }"),
    ("qssss", 510, r"\tuplet 6/4 { c8[ c16 c c c] }"),
    ("eef", 363, "c16[ c8 c16]"),
    ("rttt", 414, "r16 c16[ c c]"),
    ("rqs", 353, "r16 c8[ c16]"),
    ("sddss", 435, "c16[ c32 c c16 c]"),
    ("ddddss", 495, "c32[ c c c c16 c]"),
    ("sdddds", 495, "c16[ c32 c c c c16]"),
    ("sssss", 457, r"\tuplet 5/4 { c16[ c c c c] }"),
    ("ssrss", 457, r"\tuplet 5/4 { c16[ c r c c] }"),
    ("sssrs", 463, r"\tuplet 5/4 { c16[ c c r c] }"),
]
MUSIC = {name: music for name, _, music in GROUPS}

# Level pictures: the groups each level adds, and the drawn size (the
# button's size less the 2-pixel border the button keeps), engraved at 4x.
LEVELS = [
    ("l1", (117, 47), ["crot", "CR", "quav"]),
    ("l1t", (163, 47), ["crot", "trip", "cq"]),
    ("l2", (266, 42), ["sniff", "semi", "saus"]),
    ("l3", (117, 47), ["wood", "dobe"]),
    ("l4", (132, 47), ["trip", "cq", "dqsq", "rtrip"]),
    ("l5", (321, 47), ["ssssss", "ssqq", "ssssq", "qssss"]),
    ("l6", (163, 47), ["eef", "rttt", "rqs"]),
    ("l7", (226, 47), ["sddss", "ddddss", "sdddds"]),
    ("l8", (226, 55), ["sssss", "ssrss", "sssrs"]),
]
# Time signatures on their 38 x 63 canvases, engraved at 4x.
TIMES = [("t24", 2), ("t34", 3), ("t44", 4), ("t54", 5)]
TIME_SIZE = (38 * 4, 63 * 4)
SCALE = 4

PAPER = r"""
\version "2.24.0"
#(set-global-staff-size %(staff)s)
\paper {
  indent = 0 left-margin = 0 right-margin = 0 top-margin = 0 bottom-margin = 0
  paper-width = %(paper_w)s\mm paper-height = %(paper_h)s\mm
  top-system-spacing = #'((basic-distance . %(top)s) (minimum-distance . %(top)s)
                          (padding . -100) (stretchability . 0))
  tagline = ##f print-page-number = ##f
}
"""

RHYTHM_STAFF = r"""\new RhythmicStaff \with {
  \omit Clef \omit TimeSignature \remove Bar_engraver %(extra)s
  \override StaffSymbol.thickness = #1.2
} { \stemUp \tupletUp \cadenzaOn %(music)s \cadenzaOff }"""


# Level pictures are set tighter than the canvas's groups: their buttons are small.
TIGHT = r"\context { \Score \override SpacingSpanner.spacing-increment = #0.6 }"


def book(name, body, line_width_mm=None, ragged=False, layout=""):
    layout = r"\layout { %s }" % layout
    paper = ""
    if line_width_mm is not None:
        paper = r"\paper { paper-width = %.3f\mm line-width = %.3f\mm ragged-right = %s }" % (
            line_width_mm, line_width_mm, "##t" if ragged else "##f")
    return r'\book { \bookOutputName "%s" %s \score { %s %s } }' % (name, paper, body, layout)


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def ink_box(png):
    """Ink bounding box (x, y, w, h) of a transparent PNG."""
    out = subprocess.run(["convert", png, "-alpha", "extract", "-threshold", "0",
                          "-format", "%@", "info:"], check=True, capture_output=True,
                         text=True).stdout.strip()
    size, x, y = out.replace("+", " ").split()
    w, h = size.split("x")
    return int(x), int(y), int(w), int(h)


def staff_line_top(png):
    """First row of the staff line on a page engraved with its staff shown."""
    x, y, w, h = ink_box(png)
    return y


def engrave(tmp, books):
    ly = os.path.join(tmp, "notation.ly")
    with open(ly, "w") as f:
        f.write(PAPER % {"staff": STAFF_SIZE_PT, "paper_w": 120, "paper_h": 40,
                         "top": LINE_TOP_SS})
        f.write("\n".join(books))
    run(["lilypond", "-s", "-dresolution=%d" % RESOLUTION, "-dpixmap-format=pngalpha",
         "--png", "-o", tmp, ly], cwd=tmp)


def save(src, dst, geometry):
    run(["convert", src, "-crop", geometry, "+repage", "-strip",
         "-define", "png:color-type=6", dst])


def make_groups(tmp):
    # Each beat is stretched over notespace pixels counted from its first
    # note; LEAD is the line's own start before the first note.
    lead_mm = 1.0 * STAFF_SPACE_MM
    books = []
    for name, space, music in GROUPS:
        width_mm = space / STAFF_SPACE_PX * STAFF_SPACE_MM + lead_mm
        body = RHYTHM_STAFF % {"extra": r"\override StaffSymbol.transparent = ##t",
                               "music": music}
        books.append(book("g_" + name, body, width_mm))
    # A page with the staff line shown finds the line's row, the same on
    # every page since the line's height on the page is fixed.
    books.append(book("calib", RHYTHM_STAFF % {"extra": "", "music": "s4"}, 20))
    engrave(tmp, books)
    line = staff_line_top(os.path.join(tmp, "calib.png")) + LINE_PX // 2
    top = line - FRAME_ABOVE
    for name, space, _ in GROUPS:
        png = os.path.join(tmp, "g_" + name + ".png")
        x, y, w, h = ink_box(png)
        if y < top or y + h > top + FRAME_HEIGHT:
            sys.exit("%s: ink rows %d..%d leave the frame %d..%d"
                     % (name, y, y + h, top, top + FRAME_HEIGHT))
        if w > space:
            sys.exit("%s: %d px wide, more than its notespace %d" % (name, w, space))
        save(png, os.path.join(OUT, name + ".png"), "%dx%d+%d+%d" % (w, FRAME_HEIGHT, x, top))
        print("%-7s %4d x %d  (notespace %d)" % (name, w, FRAME_HEIGHT, space))


def fit(src, dst, size, margin):
    """Trims src to its ink and centres it, scaled to fit, on a canvas of size."""
    w, h = size
    run(["convert", src, "-trim", "+repage", "-filter", "Lanczos",
         "-resize", "%dx%d" % (w - 2 * margin, h - 2 * margin),
         "-background", "none", "-gravity", "center", "-extent", "%dx%d" % (w, h),
         "-strip", "-define", "png:color-type=6", dst])


def make_levels(tmp):
    books = []
    for name, _, groups in LEVELS:
        # A little more room before each group than inside one.
        gap = (r" \once \override NoteHead.extra-spacing-width = #'(-1.2 . 0)"
               r" \once \override Rest.extra-spacing-width = #'(-1.2 . 0) ")
        music = gap.join(MUSIC[g] for g in groups)
        body = RHYTHM_STAFF % {"extra": "", "music": music}
        books.append(book("l_" + name, body, 300, ragged=True, layout=TIGHT))
    for name, beats in TIMES:
        body = (r"\new Staff \with { \omit Clef \override StaffSymbol.transparent = ##t "
                r"\remove Bar_engraver } { \numericTimeSignature \time %d/4 s4 }" % beats)
        books.append(book("t_" + name, body, 20, ragged=True))
    engrave(tmp, books)
    for name, (w, h), _ in LEVELS:
        fit(os.path.join(tmp, "l_" + name + ".png"), os.path.join(OUT, name + ".png"),
            (w * SCALE, h * SCALE), 3 * SCALE)
        print("%-7s %d x %d" % (name, w * SCALE, h * SCALE))
    for name, _ in TIMES:
        fit(os.path.join(tmp, "t_" + name + ".png"), os.path.join(OUT, name + ".png"),
            TIME_SIZE, 5 * SCALE)
        print("%-7s %d x %d" % (name, *TIME_SIZE))


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        make_groups(tmp)
        make_levels(tmp)


if __name__ == "__main__":
    main()
