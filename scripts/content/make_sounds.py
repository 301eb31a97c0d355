#!/usr/bin/env python3
"""Synthesises the game's short effects made for this game.

Writes content/assets/sounds/support.wav: a crowd cheering and clapping under the
balcony after an election win. Needs python3 alone. Run from the repository root:
    python3 scripts/content/make_sounds.py
"""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
RATE = 16000
SECONDS = 3.0


def cheer(rng):
    count = int(RATE * SECONDS)
    samples = [0.0] * count
    # The roar: noise through a gentle low-pass, swelling in and fading out.
    low = 0.0
    for i in range(count):
        t = i / RATE
        low += 0.18 * (rng.uniform(-1.0, 1.0) - low)
        swell = min(t / 0.4, 1.0) * min((SECONDS - t) / 0.8, 1.0)
        samples[i] += 0.45 * low * swell * (0.8 + 0.2 * math.sin(2 * math.pi * 3.1 * t))
    # The claps: short bright bursts scattered through the crowd.
    for _ in range(220):
        start = int(rng.uniform(0.1, SECONDS - 0.9) * RATE)
        loud = rng.uniform(0.15, 0.4)
        for k in range(int(0.012 * RATE)):
            if start + k < count:
                samples[start + k] += loud * rng.uniform(-1.0, 1.0) * math.exp(-k / (0.002 * RATE))
    # Whistles over the top.
    for _ in range(4):
        start = rng.uniform(0.3, SECONDS - 1.2)
        pitch = rng.uniform(1800, 2600)
        for k in range(int(0.35 * RATE)):
            i = int(start * RATE) + k
            t = k / RATE
            if i < count:
                samples[i] += 0.08 * math.sin(2 * math.pi * (pitch + 600 * t) * t) * math.sin(math.pi * t / 0.35)
    peak = max(abs(s) for s in samples) or 1.0
    return [s / peak * 0.8 for s in samples]


def main():
    folder = os.path.join(CONTENT, "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    samples = cheer(random.Random(2028))
    with wave.open(os.path.join(folder, "support.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    main()
