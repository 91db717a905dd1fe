#!/usr/bin/env python3
"""Synthesises the program's nine sounds into resources/sounds/.

Standard library only:  python3 resources/scripts/make_sounds.py

- hi.wav, low.wav: metronome clicks. Both start at the file's first sample
  (a 0.1 ms rise, so no click of their own) and last 60 ms; hi is a bright
  2.2 kHz woodblock-like tick, low a duller 1.1 kHz one, quieter.
- c, d, e, f, g, a, ch.wav: the notes MIDI 60, 62, 64, 65, 67, 69, 72 (middle
  C to the C above), a soft plucked tone of a few harmonics that dies away
  over 1.2 s.
All are 16-bit PCM, 48 kHz, mono.
"""
import math
import os
import random
import struct
import wave

RATE = 48000
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "sounds"))


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))
    print("%-3s %6d samples, peak %.2f" % (name, len(samples), peak))


def click(freq, seconds, level, noise_level, decay):
    rng = random.Random(freq)  # the same file on every run
    n = int(RATE * seconds)
    rise = int(RATE * 0.0001)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, (i + 1) / max(1, rise))
        tone = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.7 * t)
        noise = rng.uniform(-1, 1) * math.exp(-t / (decay * 0.25))
        out.append(level * env * (tone / 1.35 * (1 - noise_level) + noise * noise_level))
    fade = int(RATE * 0.005)  # end at silence
    for k in range(fade):
        out[n - fade + k] *= 1 - k / fade
    return out


def note(midi, seconds=1.2):
    freq = 440.0 * 2 ** ((midi - 69) / 12)
    n = int(RATE * seconds)
    attack = int(RATE * 0.004)
    harmonics = [(1, 1.0), (2, 0.45), (3, 0.22), (4, 0.12), (5, 0.06)]
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, (i + 1) / attack) * math.exp(-t * 2.6)
        v = sum(a * math.exp(-t * 1.5 * k) * math.sin(2 * math.pi * freq * k * t)
                for k, a in harmonics)
        out.append(0.95 * env * v / 1.85)
    fade = int(RATE * 0.02)
    for k in range(fade):
        out[n - fade + k] *= 1 - k / fade
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("hi", click(2200, 0.06, 0.9, 0.25, 0.012))
    write("low", click(1100, 0.06, 0.7, 0.25, 0.015))
    for name, midi in zip(["c", "d", "e", "f", "g", "a", "ch"], [60, 62, 64, 65, 67, 69, 72]):
        write(name, note(midi))


if __name__ == "__main__":
    main()
