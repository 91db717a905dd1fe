#!/usr/bin/env python3
"""Looks at sounds recorded by `audio-bench --play`: for each trigger, the
strongest frequency and the spectral centroid of the first 23 ms after the
onset, and a spectrogram panel (0-8 kHz, 300 ms) of each, side by side in
one PNG.

    sound_picture.py recording.raw out.png
"""
import array, cmath, math, subprocess, sys

RATE = 44100
N = 1024          # analysis window
HOP = 128
MAX_HZ = 8000


def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    tw = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def spectrum(seg):
    win = [0.5 - 0.5 * math.cos(2 * math.pi * i / (N - 1)) for i in range(N)]
    seg = (list(seg) + [0.0] * N)[:N]
    return [abs(v) for v in fft([complex(s * w) for s, w in zip(seg, win)])[: N // 2]]


def main(raw_path, png_path):
    a = array.array("f")
    a.frombytes(open(raw_path, "rb").read())
    triggers = [l.split() for l in open(raw_path + ".triggers")]
    bins = int(MAX_HZ * N / RATE)
    panels = []
    for name, idx in triggers:
        idx = int(idx)
        start = max(0, idx - RATE // 50)
        window = a[start: start + int(0.3 * RATE)]
        onset = next((i for i, x in enumerate(window) if abs(x) > 0.002), None)
        head = a[start + (onset or 0): start + (onset or 0) + N]
        mags = spectrum(head)
        peak_bin = max(range(1, len(mags)), key=lambda k: mags[k])
        centroid = sum(k * m for k, m in enumerate(mags)) / max(1e-12, sum(mags)) * RATE / N
        print("%-5s first %d ms: strongest at %.0f Hz, spectral centroid %.0f Hz, peak level %.3f"
              % (name, N * 1000 // RATE, peak_bin * RATE / N, centroid, max(abs(x) for x in window)))
        frames = [spectrum(window[off: off + N])[:bins] for off in range(0, len(window) - N, HOP)]
        top = 20 * math.log10(max(max(f) for f in frames) + 1e-12)
        # 60 dB below the panel's loudest point is white, the loudest black
        cols = [[min(255, max(0, int(255 * (20 * math.log10(v + 1e-12) - top + 60) / 60))) for v in f] for f in frames]
        panels.append((name, cols))
    width = sum(len(c) for _, c in panels) + 4 * (len(panels) - 1)
    rows = []
    for y in range(bins - 1, -1, -1):
        row = []
        for i, (_, cols) in enumerate(panels):
            if i:
                row += [255] * 4
            row += [c[y] for c in cols]
        rows.append(bytes(row))
    pgm = b"P5 %d %d 255\n" % (width, bins) + b"".join(rows)
    labels = []
    x = 0
    for name, cols in panels:
        labels += ["-annotate", "+%d+14" % (x + 4), name]
        x += len(cols) + 4
    subprocess.run(["convert", "pgm:-", "-negate", "-scale", "300%x200%", "-fill", "red", "-font", "Liberation-Sans",
                    "-pointsize", "14"]
                   + [v if not v.startswith("+") else "+%d+14" % (int(v[1:].split("+")[0]) * 3) for v in labels]
                   + ["-gravity", "south", "-background", "white", "-splice", "0x18", "-fill", "black",
                      "-annotate", "+0+2", "each panel: 20 ms before the trigger to 280 ms after; 0 to 8 kHz, upwards",
                      png_path], input=pgm, check=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
