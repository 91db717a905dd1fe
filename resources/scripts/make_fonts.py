#!/usr/bin/env python3
"""Copies the bundled fonts into resources/fonts/ from Debian's packages.

    apt-get install fonts-liberation2 fonts-texgyre
    python3 resources/scripts/make_fonts.py

Liberation Sans (OFL 1.1) is copied as it is. TeX Gyre Bonum Bold (GUST Font
License) stands in for Cooper Black; it is written under the family name
"Beatlark Display" (as its licence asks of changed copies), so that the one
heavy face is the only face of its family and every request for the display
font gets it, bold or not, whatever fonts the machine has. Only the naming
table is changed. Standard library only.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "fonts"))
LIBERATION = "/usr/share/fonts/truetype/liberation2"
BONUM = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrebonum-bold.otf"
LICENCES = {"/usr/share/texmf/doc/fonts/tex-gyre/GUST-FONT-LICENSE.txt": "GUST-FONT-LICENSE.txt"}

NEW_NAMES = {1: "Beatlark Display", 4: "Beatlark Display Bold", 6: "BeatlarkDisplay-Bold",
             16: "Beatlark Display", 17: "Bold", 2: "Bold"}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def rename_table(name_table):
    fmt, count, string_offset = struct.unpack(">HHH", name_table[:6])
    records, strings = [], b""
    for i in range(count):
        pid, eid, lid, nid, length, offset = struct.unpack(">6H", name_table[6 + 12 * i:18 + 12 * i])
        raw = name_table[string_offset + offset:string_offset + offset + length]
        if nid in NEW_NAMES:
            text = NEW_NAMES[nid]
            raw = text.encode("utf-16-be") if pid in (0, 3) else text.encode("latin-1")
        records.append((pid, eid, lid, nid, len(raw), len(strings)))
        strings += raw
    header = struct.pack(">HHH", 0, count, 6 + 12 * count)
    return header + b"".join(struct.pack(">6H", *r) for r in records) + strings


def rename_font(src, dst):
    data = open(src, "rb").read()
    sfnt, num = struct.unpack(">IH", data[:6])
    tables = {}
    for i in range(num):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = bytearray(data[offset:offset + length])
    tables[b"name"] = bytearray(rename_table(bytes(tables[b"name"])))
    tables[b"head"][8:12] = b"\0\0\0\0"  # checkSumAdjustment, set below
    # Rebuild: directory in tag order, each table 4-byte aligned.
    tags = sorted(tables)
    search = 1
    while search * 2 <= len(tags):
        search *= 2
    entry_selector = search.bit_length() - 1
    header = struct.pack(">IHHHH", sfnt, len(tags), search * 16, entry_selector,
                         len(tags) * 16 - search * 16)
    offset = 12 + 16 * len(tags)
    directory, body = b"", b""
    for tag in tags:
        t = bytes(tables[tag])
        directory += struct.pack(">4sIII", tag, checksum(t), offset, len(t))
        padded = t + b"\0" * (-len(t) % 4)
        body += padded
        offset += len(padded)
    font = bytearray(header + directory + body)
    head_at = 12 + 16 * len(tags) + sum(len(bytes(tables[t])) + (-len(tables[t]) % 4)
                                        for t in tags[:tags.index(b"head")])
    adjust = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[head_at + 8:head_at + 12] = struct.pack(">I", adjust)
    open(dst, "wb").write(font)


def main():
    os.makedirs(OUT, exist_ok=True)
    for face in ["Regular", "Bold", "Italic", "BoldItalic"]:
        shutil.copy(os.path.join(LIBERATION, "LiberationSans-%s.ttf" % face), OUT)
    rename_font(BONUM, os.path.join(OUT, "BeatlarkDisplay-Bold.otf"))
    for src, name in LICENCES.items():
        shutil.copy(src, os.path.join(OUT, name))
    print("fonts written to", OUT)


if __name__ == "__main__":
    main()
