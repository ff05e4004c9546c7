#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sound as 16-bit PCM mono WAV files.

Pure Python (math, random, struct, wave): no recordings, no downloads. The same script gives the
same bytes on every run (seeded noise), so regenerating the clips changes nothing unless a recipe
changed. Each clip is named by its file stem, which is the name the game plays it by.

    python3 tools/make_sounds.py            # writes assets/sound/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release, curve=1.0):
    """Linear attack, then a decay to zero over the rest (shaped by `curve`)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            g = i / a
        elif i >= n - r:
            g = max(0.0, (n - i) / r)
        else:
            g = 1.0
        out.append(g**curve)
    return out


def decay(n, seconds):
    """Exponential fall to about 1/1000 over `seconds`."""
    k = math.log(1000.0) / max(seconds * RATE, 1.0)
    return [math.exp(-k * i) for i in range(n)]


def tone(freq_from, freq_to, seconds, shape="sine"):
    """A tone gliding from one frequency to another (exponential glide)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(n - 1, 1)
        f = freq_from * (freq_to / freq_from) ** t
        phase += TAU * f / RATE
        if shape == "sine":
            out.append(math.sin(phase))
        elif shape == "triangle":
            x = (phase / TAU) % 1.0
            out.append(4.0 * abs(x - 0.5) - 1.0)
        else:  # soft square
            out.append(math.tanh(3.0 * math.sin(phase)))
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff_from, cutoff_to=None):
    """One-pole low-pass whose cutoff glides from one frequency to another."""
    cutoff_to = cutoff_from if cutoff_to is None else cutoff_to
    out = []
    y = 0.0
    n = len(samples)
    for i, x in enumerate(samples):
        t = i / max(n - 1, 1)
        fc = cutoff_from * (cutoff_to / cutoff_from) ** t
        a = 1.0 - math.exp(-TAU * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(samples, g):
    return [x * g for x in samples]


def mix(*tracks):
    """Sums tracks given as (offset seconds, samples)."""
    length = max(int(off * RATE) + len(s) for off, s in tracks)
    out = [0.0] * length
    for off, s in tracks:
        start = int(off * RATE)
        for i, x in enumerate(s):
            out[start + i] += x
    return out


def normalise(samples, peak=0.8):
    top = max((abs(x) for x in samples), default=0.0)
    return samples if top == 0.0 else [x * peak / top for x in samples]


def seamless(samples, fade_seconds=0.05):
    """Cross-fades the end into the start so a looping clip has no click at the seam."""
    f = int(fade_seconds * RATE)
    body = samples[:-f]
    for i in range(f):
        g = i / f
        body[i] = body[i] * g + samples[len(samples) - f + i] * (1.0 - g)
    return body


def pluck(freq, seconds, shape="sine"):
    s = tone(freq, freq, seconds, shape)
    return times(s, decay(len(s), seconds))


# ---- Recipes ---------------------------------------------------------------------------------


def btn_down(rng):
    click = times(tone(1800, 900, 0.04, "triangle"), decay(int(0.04 * RATE), 0.04))
    return normalise(click, 0.6)


def get_loot(rng):
    notes = [(0.00, 660), (0.07, 880), (0.14, 1320)]
    return normalise(mix(*[(t, pluck(f, 0.25, "triangle")) for t, f in notes]))


def get_coins(rng):
    return normalise(mix((0.0, pluck(1568, 0.18)), (0.06, pluck(2093, 0.25))), 0.7)


def break_wood(rng):
    crack = times(highpass(noise(0.05, rng), 1500), decay(int(0.05 * RATE), 0.05))
    body = times(lowpass(noise(0.35, rng), 900, 300), decay(int(0.35 * RATE), 0.3))
    knock = times(tone(180, 90, 0.2), decay(int(0.2 * RATE), 0.2))
    return normalise(mix((0.0, crack), (0.01, body), (0.0, gain(knock, 0.8))))


def event(rng):
    notes = [(0.0, 523), (0.1, 659), (0.2, 784), (0.3, 1047)]
    return normalise(mix(*[(t, pluck(f, 0.4, "triangle")) for t, f in notes]))


def sleep(rng):
    a = tone(440, 330, 1.0)
    b = tone(554, 415, 1.0)
    env = envelope(len(a), 0.2, 0.6, 2.0)
    return normalise(times([x + 0.6 * y for x, y in zip(a, b)], env), 0.6)


def fireball(rng):
    roar = lowpass(noise(0.8, rng), 400, 2500)
    env = envelope(len(roar), 0.15, 0.5, 1.5)
    return normalise(times(roar, env))


def dragon_distance(rng):
    n = int(1.2 * RATE)
    wobble = [1.0 + 0.3 * math.sin(TAU * 7.0 * i / RATE) for i in range(n)]
    growl = times(tone(70, 55, 1.2, "square"), wobble)
    rumble = lowpass(noise(1.2, rng), 200)
    env = envelope(n, 0.3, 0.5, 1.5)
    return normalise(times([0.6 * g + r for g, r in zip(growl, rumble)], env), 0.7)


def splash_like(rng, seconds, bright):
    wash = lowpass(noise(seconds, rng), bright, 400)
    env = times(envelope(len(wash), 0.01, seconds * 0.8, 1.0), decay(len(wash), seconds))
    drops = []
    for _ in range(6):
        f = rng.uniform(600, 1400)
        drops.append((rng.uniform(0.05, seconds * 0.6), gain(pluck(f, 0.08), 0.3)))
    return normalise(mix((0.0, times(wash, env)), *drops))


def splash(rng):
    return splash_like(rng, 0.6, 5000)


def jump(rng):
    whoosh = times(lowpass(noise(0.25, rng), 300, 3000), envelope(int(0.25 * RATE), 0.2, 0.05))
    return normalise(mix((0.0, gain(whoosh, 0.5)), (0.22, splash_like(rng, 0.5, 6000))))


def bite(rng):
    snap = times(highpass(noise(0.03, rng), 2000), decay(int(0.03 * RATE), 0.03))
    thud = times(tone(220, 80, 0.15, "triangle"), decay(int(0.15 * RATE), 0.15))
    return normalise(mix((0.0, snap), (0.0, thud)))


def creature_bite(rng):
    snap = times(highpass(noise(0.05, rng), 3000), decay(int(0.05 * RATE), 0.05))
    chirp = times(tone(500, 300, 0.12, "square"), decay(int(0.12 * RATE), 0.12))
    return normalise(mix((0.0, snap), (0.02, gain(chirp, 0.5))), 0.7)


def hit(rng):
    thump = times(tone(140, 60, 0.2), decay(int(0.2 * RATE), 0.2))
    grit = times(lowpass(noise(0.1, rng), 1200), decay(int(0.1 * RATE), 0.1))
    return normalise(mix((0.0, thump), (0.0, gain(grit, 0.6))))


def eat(rng):
    chomps = []
    for k in range(3):
        c = times(lowpass(noise(0.07, rng), 1800), decay(int(0.07 * RATE), 0.07))
        chomps.append((k * 0.11, c))
    return normalise(mix(*chomps), 0.7)


def drink(rng):
    gulps = []
    for k in range(3):
        g = times(tone(300, 600, 0.09), envelope(int(0.09 * RATE), 0.01, 0.06))
        gulps.append((k * 0.14, g))
    return normalise(mix(*gulps), 0.6)


def swim(rng):
    # A slow wash that swells twice a second; loops without a seam.
    n = int(2.05 * RATE)
    wash = lowpass(noise(2.05, rng), 500)
    swell = [0.6 + 0.4 * math.sin(TAU * 1.0 * i / RATE) ** 2 for i in range(n)]
    return seamless(normalise(times(wash, swell), 0.5))


def drone(rng, root, seconds, brightness):
    n = int(seconds * RATE)
    voices = [tone(root * m, root * m, seconds) for m in (1.0, 1.5, 2.0, 3.0)]
    levels = (1.0, 0.5, 0.35, 0.15 * brightness)
    pad = [sum(l * v[i] for l, v in zip(levels, voices)) for i in range(n)]
    shimmer = [1.0 + 0.15 * math.sin(TAU * 0.5 * i / RATE) for i in range(n)]
    return times(pad, shimmer)


def music_underwater(rng):
    body = drone(rng, 98.0, 3.05, 0.3)
    return seamless(normalise(lowpass(body, 900), 0.4))


def music_abovewater(rng):
    body = drone(rng, 196.0, 2.05, 1.0)
    return seamless(normalise(body, 0.4))


CLIPS = {
    "BtnDown": btn_down,
    "get_loot": get_loot,
    "get_coins": get_coins,
    "break_wood": break_wood,
    "event": event,
    "sleep": sleep,
    "fireball": fireball,
    "dragon_distance": dragon_distance,
    "splash": splash,
    "jump": jump,
    "bite": bite,
    "creature_bite": creature_bite,
    "hit": hit,
    "eat": eat,
    "drink": drink,
    "swim": swim,
    "music_underwater": music_underwater,
    "music_abovewater": music_abovewater,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(x * 32767)))) for x in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sound"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, recipe in sorted(CLIPS.items()):
        rng = random.Random(name)  # string seeds are stable across runs and Python versions
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, recipe(rng))
        total += os.path.getsize(path)
    print(f"wrote {len(CLIPS)} clips, {total / 1024:.0f} KiB, to {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
