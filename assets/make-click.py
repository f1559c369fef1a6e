#!/usr/bin/env python3
"""Makes Click.wav, the editor's click: 60 ms of a soft, quickly fading knock.

16-bit PCM, mono, 44.1 kHz. Deterministic, so running it again gives the same file:
    python3 assets/make-click.py assets/Click.wav
"""
import math
import random
import struct
import sys
import wave

RATE = 44100
DURATION = 0.060

def samples():
    noise = random.Random(1250)
    count = int(RATE * DURATION)
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-t / 0.009) * min(1.0, i / 40)  # a 1 ms attack, then a fast decay
        tone = 0.55 * math.sin(2 * math.pi * 1900 * t) + 0.25 * math.sin(2 * math.pi * 3400 * t)
        value = envelope * (tone + 0.2 * noise.uniform(-1, 1))
        # Never exactly zero inside the click, so a test can tell it from silence.
        level = int(round(value * 12000))
        yield level if level != 0 else 1

def main(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Click.wav")
