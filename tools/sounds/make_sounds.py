#!/usr/bin/env python3
"""Synthesises the library's sounds and music, then encodes them to Ogg Vorbis.

    python3 tools/sounds/make_sounds.py [output directory, default data/musics]

Writes gallop.ogg (a short gallop), walk.ogg (one footstep) and fugue.ogg (a three-voice fugue
exposition of about fifteen seconds). Everything is computed here from sine waves and seeded
noise, with the Python standard library only; oggenc (vorbis-tools) does the encoding. The
results are the same on every run.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100


# ------------------------------------------------------------------ helpers

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(track, sound, start_seconds, gain=1.0):
    """Adds `sound` into `track` from `start_seconds` on, lengthening `track` if needed."""
    start = int(round(start_seconds * RATE))
    end = start + len(sound)
    if end > len(track):
        track.extend([0.0] * (end - len(track)))
    for i, v in enumerate(sound):
        track[start + i] += gain * v


def low_pass(samples, cutoff_hz):
    """One-pole low-pass filter."""
    a = math.exp(-2.0 * math.pi * cutoff_hz / RATE)
    out, y = [], 0.0
    for v in samples:
        y = (1.0 - a) * v + a * y
        out.append(y)
    return out


def high_pass(samples, cutoff_hz):
    low = low_pass(samples, cutoff_hz)
    return [v - l for v, l in zip(samples, low)]


def normalise(samples, peak=0.85):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def fade_out(samples, seconds):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 1.0 - (i + 1) / n
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for v in samples:
            frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
        w.writeframes(bytes(frames))


def encode(wav_path, ogg_path, serial):
    subprocess.run(["oggenc", "--quiet", "-q", "5", "--serial", str(serial),
                    "-o", ogg_path, wav_path], check=True)


# ------------------------------------------------------------------ footstep

def thud(rng, length, pitch_hz, pitch_drop, decay, noise_level, noise_cutoff, noise_decay):
    """A damped low sine whose pitch falls, under a burst of filtered noise."""
    n = int(length * RATE)
    noise = low_pass([rng.uniform(-1.0, 1.0) for _ in range(n)], noise_cutoff)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = pitch_hz * (1.0 + pitch_drop * math.exp(-t / 0.015))
        phase += 2.0 * math.pi * freq / RATE
        attack = min(1.0, t / 0.002)
        body = math.sin(phase) * math.exp(-t / decay)
        grit = noise[i] * noise_level * math.exp(-t / noise_decay)
        out.append(attack * (body + grit))
    return out


def footstep():
    """One step on a wooden floor: the heel, then the sole rolling down, then a short scuff."""
    rng = random.Random(7)
    step = silence(0.34)
    mix_into(step, thud(rng, 0.20, 85.0, 0.8, 0.035, 2.5, 1800.0, 0.012), 0.0)
    mix_into(step, thud(rng, 0.16, 110.0, 0.5, 0.025, 1.8, 2500.0, 0.010), 0.055, 0.6)
    scuff = [rng.uniform(-1.0, 1.0) for _ in range(int(0.12 * RATE))]
    scuff = high_pass(low_pass(scuff, 4000.0), 900.0)
    scuff = [v * math.sin(math.pi * i / len(scuff)) ** 2 for i, v in enumerate(scuff)]
    mix_into(step, scuff, 0.09, 0.35)
    return fade_out(normalise(step), 0.03)


# ------------------------------------------------------------------ gallop

def hoof(rng, strength):
    """One hoof on hard ground: a hollow knock over a short thud."""
    n = int(0.16 * RATE)
    knock_hz = rng.uniform(620.0, 760.0)
    noise = low_pass([rng.uniform(-1.0, 1.0) for _ in range(n)], 3000.0)
    out, phase_knock, phase_low = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        phase_knock += 2.0 * math.pi * knock_hz / RATE
        phase_low += 2.0 * math.pi * 120.0 * (1.0 + 0.6 * math.exp(-t / 0.01)) / RATE
        attack = min(1.0, t / 0.0015)
        knock = 0.8 * math.sin(phase_knock) * math.exp(-t / 0.018)
        low = 0.9 * math.sin(phase_low) * math.exp(-t / 0.03)
        grit = 1.2 * noise[i] * math.exp(-t / 0.006)
        out.append(strength * attack * (knock + low + grit))
    return out


def gallop():
    """Five strides of a horse at the gallop: four hooves each, then the moment of suspension.
    The horse comes closer and goes away again (the strides grow louder, then softer)."""
    rng = random.Random(11)
    stride = 0.46
    hooves = [0.0, 0.075, 0.19, 0.255]
    strides = 5
    track = silence(strides * stride + 0.25)
    for s in range(strides):
        closeness = math.sin(math.pi * (s + 0.7) / (strides + 0.4))
        for k, offset in enumerate(hooves):
            strength = closeness * (0.75 + 0.25 * (k % 2)) * rng.uniform(0.9, 1.05)
            jitter = rng.uniform(-0.006, 0.006)
            mix_into(track, hoof(rng, strength), s * stride + offset + jitter)
    return fade_out(normalise(track), 0.1)


# ------------------------------------------------------------------ fugue

# A three-voice fugue exposition in C minor on a subject of our own, at 132 beats a minute:
# the subject alone in the middle voice, its answer a fifth higher in the upper voice over a
# countersubject, the subject again in the lower voice, then a cadence on C major.
# Each note is (MIDI note number, length in beats); None is a rest.
SUBJECT = [(60, 1), (67, 1), (68, .5), (67, .5), (65, .5), (63, .5),
           (62, .5), (63, .5), (65, .5), (62, .5), (59, 1), (60, 1)]
ANSWER = [(n + 7, d) for n, d in SUBJECT[:10]] + [(66, 1), (67, 1)]
COUNTERSUBJECT_G = [(58, .5), (60, .5), (62, .5), (58, .5), (60, 1), (63, 1),
                    (60, 1), (63, .5), (62, .5), (57, 1), (58, 1)]
COUNTERSUBJECT_C = [(n + 5, d) for n, d in COUNTERSUBJECT_G]

UPPER = [(None, 8)] + ANSWER + [(72, 1.5), (70, .5), (68, 1), (72, 1),
                                (71, 1), (74, 1), (67, 1), (72, 1),
                                (75, 1), (72, 1), (71, 2), (72, 4)]
MIDDLE = SUBJECT + COUNTERSUBJECT_G + COUNTERSUBJECT_C + [(60, 2), (62, 1), (65, 1), (64, 4)]
LOWER = [(None, 16)] + [(n - 12, d) for n, d in SUBJECT] + [(44, 2), (43, 2), (48, 4)]

BEAT = 60.0 / 132.0


def plucked(midi, seconds, brightness, loudness):
    """A plucked-string tone: harmonics that die away, the higher ones sooner."""
    freq = 440.0 * 2.0 ** ((midi - 69) / 12.0)
    ring = seconds + 0.25
    n = int(ring * RATE)
    harmonics = [(k, loudness * brightness ** (k - 1) / k) for k in range(1, 9)
                 if k * freq < RATE / 2.5]
    out = [0.0] * n
    for k, amp in harmonics:
        step = 2.0 * math.pi * k * freq / RATE
        tau = 1.4 / k ** 0.8
        decay = math.exp(-1.0 / (tau * RATE))
        level = amp
        for i in range(n):
            out[i] += level * math.sin(step * i)
            level *= decay
    attack = int(0.004 * RATE)
    release_from = int(seconds * RATE)
    for i in range(n):
        gain = min(1.0, i / attack) if attack else 1.0
        if i >= release_from:
            gain *= math.exp(-(i - release_from) / (0.05 * RATE))
        out[i] *= gain
    return out


def render_voice(track, notes, brightness, loudness):
    t = 0.0
    for midi, beats in notes:
        if midi is not None:
            held = beats * BEAT * 0.95
            mix_into(track, plucked(midi, held, brightness, loudness), t)
        t += beats * BEAT


def fugue():
    track = silence(0.1)
    voices = [(UPPER, 0.62, 0.9), (MIDDLE, 0.55, 1.0), (LOWER, 0.50, 1.15)]
    beats = {sum(d for _, d in notes) for notes, _, _ in voices}
    assert len(beats) == 1, "the three voices must last the same number of beats"
    for notes, brightness, loudness in voices:
        render_voice(track, notes, brightness, loudness)
    # a small room: two soft echoes
    dry = list(track) + [0.0] * int(0.4 * RATE)
    wet = list(dry)
    for delay, gain in ((0.043, 0.18), (0.071, 0.12)):
        d = int(delay * RATE)
        for i in range(d, len(dry)):
            wet[i] += gain * dry[i - d]
    return fade_out(normalise(wet, 0.8), 0.3)


# ------------------------------------------------------------------ main

def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "musics")
    os.makedirs(out_dir, exist_ok=True)
    sounds = [("walk", footstep, 101), ("gallop", gallop, 102), ("fugue", fugue, 103)]
    with tempfile.TemporaryDirectory() as tmp:
        for name, make, serial in sounds:
            samples = make()
            wav_path = os.path.join(tmp, name + ".wav")
            write_wav(wav_path, samples)
            encode(wav_path, os.path.join(out_dir, name + ".ogg"), serial)
            print("%s.ogg: %.2f s" % (name, len(samples) / RATE))


if __name__ == "__main__":
    main()
