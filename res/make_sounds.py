#!/usr/bin/python3
"""Writes the game's sounds as small WAV files: clicks, knocks, chimes, booms and
a short deal loop, all synthesised here, short and quiet."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.28  # of full scale: quiet beside the system's own sounds


def tone(freq, seconds, decay=6.0, harmonics=((1, 1.0),), attack=0.004):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, t / attack if attack else 1.0)
        v = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)
        out.append(v * env)
    return out


def noise(seconds, decay, seed, lowpass=0.0):
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        x = rnd.uniform(-1.0, 1.0)
        last = lowpass * last + (1.0 - lowpass) * x
        out.append(last * math.exp(-decay * t))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def click(seed=1):
    return mix(noise(0.025, 260, seed, 0.2), tone(2400, 0.025, 220))


def knock(freq=170):
    body = tone(freq, 0.12, 38, ((1, 1.0), (2.7, 0.35)), attack=0.001)
    return mix(body, noise(0.02, 300, 7, 0.6))


def chime(freqs, step=0.09, length=0.45):
    bell = ((1, 1.0), (2.0, 0.4), (3.01, 0.15))
    return mix(*[silence(i * step) + tone(f, length, 7, bell) for i, f in enumerate(freqs)])


def boom(seconds, freq, seed):
    rumble = noise(seconds, 5.0 / seconds, seed, 0.97)
    scale = 1.0 / max(1e-9, max(abs(v) for v in rumble))
    return mix([v * scale for v in rumble], tone(freq, seconds, 4.0 / seconds, ((1, 0.8),), attack=0.002))


def deal_loop():
    # Four card flicks over 0.4 s; the loop repeats seamlessly.
    out = silence(0.4)
    for k in range(4):
        flick = noise(0.03, 160, 20 + k, 0.35)
        start = int(RATE * 0.1 * k)
        for i, v in enumerate(flick):
            out[start + i] += v
    return out


def tick(freq, double=False):
    beep = tone(freq, 0.06, 40, ((1, 1.0), (2, 0.2)))
    return seq(beep, silence(0.05), beep) if double else beep


SOUNDS = {
    2003: click(),                                   # select, sort, start
    2004: mix(noise(0.07, 70, 3, 0.5), tone(320, 0.07, 60)),  # an ordinary play
    2006: chime([660, 880]),                         # the deal has ended
    2007: chime([587, 440], step=0.16),              # a drawn game
    2008: click(5),
    2009: seq(knock(), silence(0.04), knock(150)),   # the pass knock
    2010: deal_loop(),
    2011: chime([1046], length=0.5),                 # a watcher asks to see the cards
    2012: chime([523, 659, 784], step=0.05, length=0.3),  # a hand is shown
    2015: boom(0.35, 90, 11),                        # game over; a bomb of 4
    2016: boom(0.45, 80, 12),
    2017: boom(0.55, 70, 13),
    2018: boom(0.70, 60, 14),                        # 7 or 8 cards, four jokers
    2019: chime([784, 988, 1175, 1568], step=0.07),  # tickets won
    29000: chime([880, 1320], step=0.12),
    29001: click(9),                                 # control bar buttons
    29002: chime([988, 784], step=0.2, length=0.5),  # called by another player
    29003: chime([659, 784, 988], step=0.08, length=0.35),
}
# The turn clock, 2020 + n for n seconds left: higher and doubled as time runs out.
for n in range(10):
    SOUNDS[2020 + n] = tick(1400 - 50 * n, double=(n < 3))


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = PEAK * 32767 / peak
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for sid, samples in sorted(SOUNDS.items()):
        write(os.path.join(out, "%d.wav" % sid), samples)


if __name__ == "__main__":
    main()
