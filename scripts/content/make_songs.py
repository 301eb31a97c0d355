#!/usr/bin/env python3
"""Synthesises the game's campaign songs: melody, bass and drums made for this game.

Writes each song as content/assets/songs/<name>.ogg (the songs shipped as
resources) and content/mp3/<name>.mp3 (the folder the backend serves songs
from). Needs python3, oggenc (Debian package vorbis-tools) and lame (Debian
package lame). Run from the repository root:
    python3 scripts/content/make_songs.py
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
RATE = 16000
MAX_SECONDS = 22.0  # songs are cut here and faded out, which keeps the files small

# Scales as semitone steps from the key note; degree 0 is the key note.
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
HICAZ = [0, 1, 4, 5, 7, 8, 10]  # the augmented second gives the folk colour


def freq(key_midi, scale, degree):
    octave, step = divmod(degree, len(scale))
    return 440.0 * 2 ** ((key_midi + 12 * octave + scale[step] - 69) / 12)


def tone(buf, start, length, f, volume, shape):
    """Adds one note with a short attack and an exponential decay."""
    n0, n = int(start * RATE), int(length * RATE)
    phase = 0.0
    for i in range(n):
        if n0 + i >= len(buf):
            break
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-3.0 * t / max(length, 0.05))
        phase += f / RATE
        p = phase % 1.0
        if shape == "square":
            s = (1.0 if p < 0.5 else -1.0) * 0.6 + math.sin(2 * math.pi * phase) * 0.4
        elif shape == "saw":
            s = 2 * p - 1
        else:
            s = math.sin(2 * math.pi * phase)
        buf[n0 + i] += s * env * volume


def drum(buf, start, kind, rng):
    n0 = int(start * RATE)
    n = int((0.18 if kind == "kick" else 0.12) * RATE)
    phase = 0.0
    for i in range(n):
        if n0 + i >= len(buf):
            break
        t = i / RATE
        if kind == "kick":
            phase += (120 * math.exp(-t * 25) + 45) / RATE
            s = math.sin(2 * math.pi * phase) * math.exp(-t * 14) * 0.9
        else:
            s = (rng.random() * 2 - 1) * math.exp(-t * 30) * 0.35
        buf[n0 + i] += s


def render(song):
    rng = random.Random(song["seed"])
    beat = 60.0 / song["tempo"]
    scale, key = song["scale"], song["key"]
    bar_beats = song["meter"]
    melody = song["melody"]  # (degree or None for a rest, beats)
    total_beats = sum(b for _, b in melody) * song["repeats"]
    seconds = min(total_beats * beat + 1.0, MAX_SECONDS)
    buf = [0.0] * int(seconds * RATE)
    t = 0.0
    for _ in range(song["repeats"]):
        for degree, beats in melody:
            if degree is not None:
                tone(buf, t, beats * beat * 0.95, freq(key + 12, scale, degree), 0.32, song["lead"])
            t += beats * beat
    bars = int(total_beats // bar_beats)
    for bar in range(bars):
        root = song["chords"][bar % len(song["chords"])]
        start = bar * bar_beats * beat
        for b in range(bar_beats):
            tone(buf, start + b * beat, beat * 0.9, freq(key - 12, scale, root + (4 if b % 2 else 0)), 0.28, "sine")
            drum(buf, start + b * beat, "kick" if b in song["kicks"] else "snare", rng)
        for chord_tone in (0, 2, 4):
            tone(buf, start, bar_beats * beat, freq(key, scale, root + chord_tone), 0.07, "saw")
    fade = int(2.0 * RATE)
    for i in range(fade):
        buf[len(buf) - fade + i] *= 1 - i / fade
    peak = max(abs(s) for s in buf) or 1.0
    return [s / peak * 0.9 for s in buf]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


M = [  # a march: 2/4 feel counted in four
    (0, 1), (2, 0.5), (4, 0.5), (4, 1), (4, 1), (5, 0.5), (4, 0.5), (3, 0.5), (2, 0.5), (1, 2),
    (1, 1), (3, 0.5), (5, 0.5), (5, 1), (5, 1), (6, 0.5), (5, 0.5), (4, 0.5), (3, 0.5), (2, 2),
    (4, 1), (4, 0.5), (5, 0.5), (7, 1), (4, 1), (5, 0.5), (4, 0.5), (3, 0.5), (1, 0.5), (0, 2)]
SONGS = {
    "vorn_march": dict(tempo=124, meter=4, key=60, scale=MAJOR, lead="square", repeats=2, seed=1, kicks=(0, 2),
                       chords=[0, 4, 3, 0, 0, 4, 3, 4], melody=M),
    "vorn_anthem": dict(tempo=96, meter=3, key=57, scale=MINOR, lead="sine", repeats=2, seed=2, kicks=(0,),
                        chords=[0, 5, 3, 4], melody=[(0, 1), (2, 1), (4, 1), (5, 2), (4, 1), (3, 1), (2, 1), (1, 1),
                                                     (2, 3), (4, 1), (5, 1), (7, 1), (6, 2), (4, 1), (5, 1), (3, 1), (4, 1), (0, 3)]),
    "bereket_yolu": dict(tempo=132, meter=4, key=62, scale=MAJOR, lead="square", repeats=2, seed=3, kicks=(0, 2),
                         chords=[0, 3, 4, 0], melody=[(4, 0.5), (4, 0.5), (5, 1), (4, 1), (2, 1), (3, 0.5), (3, 0.5), (4, 1), (2, 1), (0, 1),
                                                      (1, 1), (2, 1), (3, 1), (4, 1), (5, 2), (4, 2), (2, 1), (1, 1), (0, 2)]),
    "acik_ufuk": dict(tempo=112, meter=4, key=64, scale=MAJOR, lead="sine", repeats=2, seed=4, kicks=(0, 2),
                      chords=[0, 5, 3, 4], melody=[(0, 1), (4, 1), (7, 1.5), (6, 0.5), (5, 1), (4, 1), (2, 2), (3, 1), (5, 1),
                                                   (7, 1.5), (8, 0.5), (7, 2), (5, 1), (4, 1), (2, 1), (1, 1), (0, 2)]),
    "kalkan_marsi": dict(tempo=120, meter=4, key=55, scale=MINOR, lead="square", repeats=2, seed=5, kicks=(0, 1, 2, 3),
                         chords=[0, 3, 4, 0], melody=[(0, 1.5), (0, 0.5), (2, 1), (4, 1), (3, 1.5), (2, 0.5), (1, 2), (4, 1.5),
                                                      (4, 0.5), (5, 1), (7, 1), (6, 1), (4, 1), (2, 1), (0, 1), (0, 2), (None, 2)]),
    "baris_cinari": dict(tempo=104, meter=4, key=62, scale=HICAZ, lead="saw", repeats=2, seed=6, kicks=(0, 3),
                         chords=[0, 3, 0, 4], melody=[(4, 1), (5, 0.5), (4, 0.5), (2, 1), (1, 1), (2, 2), (0, 2), (2, 1), (4, 1),
                                                      (5, 1), (6, 0.5), (5, 0.5), (4, 2), (2, 1), (1, 0.5), (2, 0.5), (0, 2)]),
    "gonul_koprusu": dict(tempo=90, meter=3, key=60, scale=MAJOR, lead="sine", repeats=2, seed=7, kicks=(0,),
                          chords=[0, 3, 4, 0], melody=[(4, 2), (5, 1), (4, 1), (2, 1), (0, 1), (1, 2), (2, 1), (3, 3), (5, 2),
                                                       (6, 1), (7, 1), (5, 1), (4, 1), (2, 2), (1, 1), (0, 3)]),
    "yeni_safak": dict(tempo=118, meter=4, key=65, scale=MAJOR, lead="square", repeats=2, seed=8, kicks=(0, 2),
                       chords=[0, 4, 5, 3], melody=[(0, 0.5), (2, 0.5), (4, 1), (7, 1), (6, 0.5), (5, 0.5), (4, 1), (5, 1),
                                                    (2, 1), (3, 0.5), (4, 0.5), (5, 1), (4, 1), (2, 1), (1, 1), (0, 2)]),
    "halay_yolu": dict(tempo=138, meter=4, key=57, scale=HICAZ, lead="saw", repeats=3, seed=9, kicks=(0, 2, 3),
                       chords=[0, 0, 3, 4], melody=[(0, 0.5), (1, 0.5), (2, 1), (2, 0.5), (1, 0.5), (2, 1), (4, 1), (3, 0.5),
                                                    (2, 0.5), (1, 1), (0, 1), (1, 0.5), (2, 0.5), (3, 1), (2, 1), (1, 1), (0, 2)]),
}


def main():
    songs_dir = os.path.join(CONTENT, "assets", "songs")
    mp3_dir = os.path.join(CONTENT, "mp3")
    os.makedirs(songs_dir, exist_ok=True)
    os.makedirs(mp3_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, song in SONGS.items():
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, render(song))
            subprocess.run(["oggenc", "-Q", "-q", "-1", "-o", os.path.join(songs_dir, name + ".ogg"), wav], check=True)
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "16", wav, os.path.join(mp3_dir, name + ".mp3")], check=True)
            print(name)


if __name__ == "__main__":
    main()
