#!/usr/bin/env python3
"""Writes the game's sounds (content/sounds/**.wav): small synthesized effects,
voices and music loops. Deterministic: the same files on every run.

    python3 tools/gen_sounds.py
"""
import math
import os
import struct
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
SFX_RATE = 16000
MUSIC_RATE = 11025


class Noise:
    """A seeded linear congruential generator: white noise in [-1, 1]."""

    def __init__(self, seed):
        self.state = seed

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def env(t, attack, length):
    """Quick rise, then a decay to silence at `length` seconds."""
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(length - attack, 1e-6)) ** 2


def render(length, fn, rate=SFX_RATE):
    return [fn(i / rate) for i in range(int(length * rate))]


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t)


def sweep(f0, f1, length):
    """A sine whose pitch glides from f0 to f1 over `length` (phase kept continuous)."""
    k = (f1 - f0) / length
    return lambda t: math.sin(2 * math.pi * (f0 * t + 0.5 * k * t * t))


def lowpass(samples, amount):
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def write(name, samples, rate=SFX_RATE, bits=16, gain=0.8):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = gain / peak
    path = os.path.join(ROOT, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 16:
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
        else:
            w.writeframes(bytes(int((max(-1, min(1, s * scale)) * 0.5 + 0.5) * 255) for s in samples))


def effects():
    n = Noise(7)
    write("sfx/swing", lowpass(render(0.25, lambda t: n() * env(t, 0.06, 0.25) * (0.5 + 0.5 * tone(6, t))), 0.25))
    write("sfx/hit", mix(render(0.18, lambda t: n() * env(t, 0.002, 0.18)),
                         render(0.18, lambda t: tone(110 - 200 * t, t) * env(t, 0.002, 0.16))))
    write("sfx/step", lowpass(render(0.12, lambda t: n() * env(t, 0.004, 0.12)), 0.12), gain=0.5)
    write("sfx/magic", render(0.8, lambda t: (sweep(300, 1200, 0.8)(t) + 0.4 * tone(1800 + 400 * tone(9, t), t))
                                             * env(t, 0.08, 0.8)))
    write("sfx/explosion", lowpass(render(0.9, lambda t: n() * env(t, 0.01, 0.9)), 0.08), gain=0.9)
    write("sfx/heal", render(0.7, lambda t: sum(tone(f, t) for f in (523, 659, 784)) * env(t, 0.05, 0.7)))
    write("sfx/coin", render(0.3, lambda t: tone(988 if t < 0.07 else 1319, t) * env(t, 0.005, 0.3)))
    write("sfx/pickup", render(0.25, lambda t: sweep(600, 1400, 0.25)(t) * env(t, 0.01, 0.25)))
    write("sfx/levelup", render(1.0, lambda t: tone([523, 659, 784, 1047][min(3, int(t / 0.15))], t)
                                               * env(t % 0.15 if t < 0.6 else t - 0.45, 0.01, 0.15 if t < 0.6 else 0.55)))
    write("sfx/click", render(0.05, lambda t: tone(1500, t) * env(t, 0.002, 0.05)), gain=0.5)
    write("sfx/open", mix(render(0.4, lambda t: tone(180 + 60 * t, t) * env(t, 0.02, 0.4) * (0.6 + 0.4 * tone(30, t))),
                          render(0.4, lambda t: 0.3 * n() * env(t, 0.01, 0.15))))
    write("sfx/teleport", render(0.9, lambda t: sweep(200, 1600, 0.9)(t) * tone(12, t) * env(t, 0.3, 0.9)))
    write("sfx/death", render(0.8, lambda t: sweep(400, 80, 0.8)(t) * env(t, 0.02, 0.8)))
    write("sfx/splash", lowpass(render(0.6, lambda t: n() * env(t, 0.01, 0.6)), 0.35))
    write("sfx/engine", render(1.0, lambda t: (tone(55, t) + 0.5 * tone(110, t) + 0.2 * n()) * 0.7), gain=0.5)
    write("sfx/gacha", render(1.2, lambda t: tone(700 + 500 * ((t * 8) % 1), t) * env(t, 0.05, 1.2)))
    write("sfx/buy", render(0.35, lambda t: (tone(1319, t) + tone(1568, t)) * env(t, 0.005, 0.35)))
    write("sfx/error", render(0.3, lambda t: (tone(196, t) + 0.5 * tone(185, t)) * env(t, 0.01, 0.3)), gain=0.6)


def voices():
    # Short vowel-like calls: a buzzy pitch glide through a formant-ish filter.
    def call(f0, f1, length, bright):
        g = sweep(f0, f1, length)
        return lowpass(render(length, lambda t: (g(t) + 0.6 * math.copysign(1, g(t))) * env(t, 0.02, length)), bright)
    write("voice/hero_attack1", call(260, 200, 0.22, 0.35))
    write("voice/hero_attack2", call(240, 300, 0.22, 0.35))
    write("voice/hero_attack3", call(300, 180, 0.35, 0.4))
    write("voice/hero_hurt", call(340, 220, 0.3, 0.3))
    write("voice/hero_cast", call(220, 330, 0.45, 0.3))
    write("voice/monster_attack", call(120, 90, 0.35, 0.2))
    write("voice/monster_hurt", call(180, 110, 0.3, 0.25))
    write("voice/npc_hello", mix(call(280, 330, 0.15, 0.3), [0.0] * int(0.18 * SFX_RATE) + call(330, 260, 0.2, 0.3)))


NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(note):
    """'A4' = 440 Hz; sharps as 'F#4'."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTES[name[0]] + (1 if name.endswith("#") else 0) + 12 * (octave - 4)
    return 440.0 * 2 ** (semis / 12)


def song(name, bpm, chords, melody, seconds_per_chord):
    """Looping music: a bass note and a broken chord per bar, and a plucked melody."""
    rate = MUSIC_RATE
    total = seconds_per_chord * len(chords)
    beat = 60.0 / bpm
    out = [0.0] * int(total * rate)
    for ci, chord in enumerate(chords):
        start = ci * seconds_per_chord
        root = freq(chord[0])
        for i in range(int(seconds_per_chord * rate)):
            t = i / rate
            s = 0.5 * tone(root / 2, start + t) * (0.7 + 0.3 * env(t % beat, 0.01, beat))
            note = chord[int(t / (beat / 2)) % len(chord)]
            s += 0.25 * tone(freq(note), start + t) * env(t % (beat / 2), 0.005, beat / 2)
            out[int((start + t) * rate)] += s
    for mi, note in enumerate(melody):
        if note is None:
            continue
        start = mi * beat
        f = freq(note)
        for i in range(int(beat * rate)):
            t = i / rate
            j = int(start * rate) + i
            if j < len(out):
                out[j] += 0.45 * (tone(f, t) + 0.3 * tone(2 * f, t)) * env(t, 0.01, beat)
    write("music/" + name, out, rate=MUSIC_RATE, bits=8, gain=0.7)


def music():
    song("title", 84, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
         ["E5", None, "G5", "E5", "D5", None, "C5", None, "A4", None, "C5", "D5", "E5", None, "D5", None], 2.857)
    song("field", 112, [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C4", "E4", "G4"], ["D4", "F#4", "A4"]],
         ["D5", "B4", "G4", "B4", "D5", "E5", "D5", None, "C5", "E5", "G5", "E5", "D5", "C5", "B4", "A4"], 2.143)
    song("town", 96, [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["A#3", "D4", "F4"], ["C4", "E4", "G4"]],
         ["C5", "A4", "F4", "A4", "D5", None, "A4", None, "A#4", "D5", "F5", "D5", "E5", None, "G4", None], 2.5)
    song("battle", 140, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"], ["E3", "G#3", "B3"]],
         ["A4", "C5", "E5", "A5", "G5", "E5", "F5", "C5", "D5", "B4", "G4", "B4", "E5", "G#4", "B4", "E5"], 1.714)


if __name__ == "__main__":
    effects()
    voices()
    music()
