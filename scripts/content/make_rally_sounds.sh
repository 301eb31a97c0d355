#!/usr/bin/env bash
# Synthesises the rally's effects into content/assets/sounds/: the crowd booing, and the
# chime and buzz of a right and a wrong answer (the cheer is make_sounds.py's support.wav).
# Needs the Debian package sox. Run from anywhere:  scripts/content/make_rally_sounds.sh
set -euo pipefail
out=$(cd "$(dirname "$0")/../.." && pwd)/content/assets/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
wav=(-r 16000 -b 16 -c 1)

# Four low voices sliding down over brown noise, with a slow wobble.
sox -n -r 16000 -b 16 -c 5 "$tmp/booh.wav" synth 1.8 sawtooth 118-96 sawtooth 131-104 sawtooth 147-121 \
  sawtooth 104-88 brownnoise remix - lowpass 700 tremolo 5.5 30 fade q 0.25 1.8 0.6 gain -n -3
sox "$tmp/booh.wav" "${wav[@]}" "$out/booh.wav"

# Two plucked notes a fifth apart, rising.
sox -n "${wav[@]}" "$tmp/low.wav" synth 0.11 pluck 1046.5 fade 0 0.11 0.03
sox -n "${wav[@]}" "$tmp/high.wav" synth 0.32 pluck 1568 fade 0 0.32 0.2
sox "$tmp/low.wav" "$tmp/high.wav" "${wav[@]}" "$out/trueAnswer.wav" gain -n -3

# A short square buzz falling in pitch.
sox -n "${wav[@]}" "$out/falseAnswer.wav" synth 0.42 square 196-130 gain -8 lowpass 1500 fade 0.01 0.42 0.12 gain -n -6
