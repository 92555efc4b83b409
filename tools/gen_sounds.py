#!/usr/bin/env python3
"""Writes the game's sounds (content/sounds/**.wav): small synthesized effects,
voices, music loops and ambience loops. Deterministic: the same files on every run.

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


# Every file peaks this far under full scale, so that a pile-up of sounds (a combo, a
# kill, its loot, over music and ambience) stays near the master limiter's ceiling.
HEADROOM = 0.6


def write(name, samples, rate=SFX_RATE, bits=16, gain=0.8):
    """Normalises to a peak of `gain` x HEADROOM: the sound's place in the mix
    (tests/scenarios/sound_scenario_test.cpp measures the loudest moment and each sound against the music)."""
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = gain * HEADROOM / peak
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
    write("sfx/swing", lowpass(render(0.25, lambda t: n() * env(t, 0.06, 0.25) * (0.5 + 0.5 * tone(6, t))), 0.25), gain=0.7)
    write("sfx/hit", mix(render(0.18, lambda t: n() * env(t, 0.002, 0.18)),
                         render(0.18, lambda t: tone(110 - 200 * t, t) * env(t, 0.002, 0.16))), gain=0.6)
    write("sfx/step", lowpass(render(0.12, lambda t: n() * env(t, 0.004, 0.12)), 0.12), gain=0.3)
    write("sfx/magic", render(0.8, lambda t: (sweep(300, 1200, 0.8)(t) + 0.4 * tone(1800 + 400 * tone(9, t), t))
                                             * env(t, 0.08, 0.8)), gain=0.48)
    write("sfx/explosion", lowpass(render(0.9, lambda t: n() * env(t, 0.01, 0.9)), 0.08), gain=0.9)
    write("sfx/heal", render(0.7, lambda t: sum(tone(f, t) for f in (523, 659, 784)) * env(t, 0.05, 0.7)), gain=0.6)
    write("sfx/coin", render(0.3, lambda t: tone(988 if t < 0.07 else 1319, t) * env(t, 0.005, 0.3)), gain=0.36)
    write("sfx/pickup", render(0.25, lambda t: sweep(600, 1400, 0.25)(t) * env(t, 0.01, 0.25)), gain=0.35)
    write("sfx/levelup", render(1.0, lambda t: tone([523, 659, 784, 1047][min(3, int(t / 0.15))], t)
                                               * env(t % 0.15 if t < 0.6 else t - 0.45, 0.01, 0.15 if t < 0.6 else 0.55)), gain=0.5)
    write("sfx/click", render(0.05, lambda t: tone(1500, t) * env(t, 0.002, 0.05)), gain=0.27)
    write("sfx/open", mix(render(0.4, lambda t: tone(180 + 60 * t, t) * env(t, 0.02, 0.4) * (0.6 + 0.4 * tone(30, t))),
                          render(0.4, lambda t: 0.3 * n() * env(t, 0.01, 0.15))), gain=0.54)
    write("sfx/teleport", render(0.9, lambda t: sweep(200, 1600, 0.9)(t) * tone(12, t) * env(t, 0.3, 0.9)), gain=0.49)
    write("sfx/death", render(0.8, lambda t: sweep(400, 80, 0.8)(t) * env(t, 0.02, 0.8)), gain=0.4)
    write("sfx/splash", lowpass(render(0.6, lambda t: n() * env(t, 0.01, 0.6)), 0.35), gain=0.7)
    write("sfx/engine", render(1.0, lambda t: (tone(55, t) + 0.5 * tone(110, t) + 0.2 * n()) * 0.7), gain=0.5)
    write("sfx/gacha", render(1.2, lambda t: tone(700 + 500 * ((t * 8) % 1), t) * env(t, 0.05, 1.2)), gain=0.39)
    write("sfx/buy", render(0.35, lambda t: (tone(1319, t) + tone(1568, t)) * env(t, 0.005, 0.35)), gain=0.48)
    write("sfx/error", render(0.3, lambda t: (tone(196, t) + 0.5 * tone(185, t)) * env(t, 0.01, 0.3)), gain=0.4)
    write("sfx/bow", mix(render(0.3, lambda t: tone(330 - 120 * t, t) * env(t, 0.002, 0.3) * (1 + 0.3 * tone(45, t))),
                         lowpass(render(0.3, lambda t: 0.5 * n() * env(t, 0.002, 0.08)), 0.4)), gain=0.6)
    write("sfx/ice", render(0.6, lambda t: (tone(2093, t) + 0.7 * tone(2637, t) + 0.5 * tone(3136 + 200 * tone(7, t), t))
                                           * env(t, 0.005, 0.6) * (0.6 + 0.4 * tone(23, t))), gain=0.45)
    write("sfx/thunder", mix(lowpass(render(1.0, lambda t: n() * env(t, 0.005, 1.0) * (0.6 + 0.4 * abs(tone(9, t)))), 0.15),
                             [0.6 * x for x in render(1.0, lambda t: n() * env(t, 0.001, 0.06))]), gain=0.8)
    write("sfx/board", mix(render(0.35, lambda t: tone(140 + 90 * tone(3, t), t) * env(t, 0.03, 0.35) * (0.6 + 0.4 * tone(37, t))),
                           lowpass(render(0.35, lambda t: 0.6 * n() * env(t, 0.005, 0.1)), 0.1)), gain=0.5)
    write("sfx/swim", lowpass(render(0.7, lambda t: n() * env(t, 0.15, 0.7) * (0.7 + 0.3 * tone(11, t))), 0.2), gain=0.5)
    write("sfx/jump", lowpass(render(0.18, lambda t: n() * env(t, 0.03, 0.18) * (0.4 + 0.6 * t / 0.18)), 0.3), gain=0.45)
    write("sfx/land", mix(lowpass(render(0.16, lambda t: n() * env(t, 0.003, 0.16)), 0.06),
                          render(0.16, lambda t: 0.8 * tone(70 - 120 * t, t) * env(t, 0.003, 0.12))), gain=0.4)
    write("sfx/quest_accept", render(0.5, lambda t: (tone(784 if t < 0.12 else 1175, t) + 0.3 * tone(1568, t))
                                                    * env(t % 0.12 if t < 0.12 else t - 0.12, 0.005, 0.12 if t < 0.12 else 0.38)), gain=0.45)
    write("sfx/quest_clear", render(1.3, lambda t: sum(tone(f, t) for f in [[523], [659], [784], [1047, 784, 659]][min(3, int(t / 0.13))])
                                                   * env(t % 0.13 if t < 0.39 else t - 0.39, 0.01, 0.13 if t < 0.39 else 0.91)), gain=0.45)
    write("sfx/checkpoint", render(0.9, lambda t: (tone(880, t) + 0.5 * tone(1320, t) + 0.25 * tone(1760, t))
                                                  * env(t, 0.01, 0.9) * (0.8 + 0.2 * tone(6, t))), gain=0.45)


VOICE_GAIN = 0.36  # voices are dense: a low peak already sits well over the music


def voices():
    # Short vowel-like calls: a buzzy pitch glide through a formant-ish filter.
    def call(f0, f1, length, bright):
        g = sweep(f0, f1, length)
        return lowpass(render(length, lambda t: (g(t) + 0.6 * math.copysign(1, g(t))) * env(t, 0.02, length)), bright)
    write("voice/hero_attack1", call(260, 200, 0.22, 0.35), gain=VOICE_GAIN)
    write("voice/hero_attack2", call(240, 300, 0.22, 0.35), gain=VOICE_GAIN)
    write("voice/hero_attack3", call(300, 180, 0.35, 0.4), gain=VOICE_GAIN)
    write("voice/hero_hurt", call(340, 220, 0.3, 0.3), gain=VOICE_GAIN)
    write("voice/hero_cast", call(220, 330, 0.45, 0.3), gain=VOICE_GAIN)
    write("voice/monster_attack", call(120, 90, 0.35, 0.2), gain=VOICE_GAIN)
    write("voice/monster_hurt", call(180, 110, 0.3, 0.25), gain=VOICE_GAIN)
    write("voice/npc_hello", mix(call(280, 330, 0.15, 0.3), [0.0] * int(0.18 * SFX_RATE) + call(330, 260, 0.2, 0.3)), gain=VOICE_GAIN)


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


def sting(name, notes, beat, tail):
    """A short tune that plays once: notes (or chords, as lists) one beat each, the last
    ringing for `tail` seconds."""
    rate = MUSIC_RATE
    out = [0.0] * int((beat * (len(notes) - 1) + tail) * rate)
    for ni, note in enumerate(notes):
        chord = note if isinstance(note, list) else [note]
        length = tail if ni == len(notes) - 1 else beat * 1.5
        for i in range(int(length * rate)):
            t = i / rate
            j = int(ni * beat * rate) + i
            if j < len(out):
                out[j] += sum(0.4 * (tone(freq(c), t) + 0.3 * tone(2 * freq(c), t)) for c in chord) * env(t, 0.01, length)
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
    # The classroom: a bright school morning.
    song("school", 104, [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["D4", "F4", "A4"], ["G3", "B3", "D4"]],
         ["G4", "C5", "E5", "D5", "C5", None, "A4", None, "F4", "A4", "D5", "C5", "B4", "D5", "G4", None], 2.308)
    # The club room at dusk: slow and warm.
    song("club", 76, [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]],
         ["E5", None, "C5", None, "A4", "C5", "F5", None, "E5", None, "G5", "E5", "D5", None, "B4", None], 3.158)
    # Rose's garden: a light dance in three.
    song("garden", 90, [["D4", "F#4", "A4"], ["B3", "D4", "F#4"], ["G3", "B3", "D4"], ["A3", "C#4", "E4"]],
         ["A4", "D5", "F#5", "E5", "D5", "B4", "G4", "B4", "D5", "E5", "C#5", "A4"], 2.0)
    # The mall: busy and cheerful.
    song("mall", 120, [["A#3", "D4", "F4"], ["G3", "A#3", "D4"], ["D#4", "G4", "A#4"], ["F3", "A3", "C4"]],
         ["F5", "D5", "A#4", "D5", "G5", "F5", "D5", None, "D#5", "G5", "A#5", "G5", "F5", "C5", "A4", "C5"], 2.0)
    # The Warden's throne room: driving and dark.
    song("boss", 160, [["D3", "F3", "A3"], ["A#2", "D3", "F3"], ["C3", "E3", "G3"], ["A2", "C#3", "E3"]],
         ["D5", "A4", "D5", "F5", "E5", "C5", "A#4", "A4", "G4", "C5", "E5", "G5", "F5", "E5", "C#5", "A4"], 1.5)
    # The splash: a rising chime under the game's name.
    sting("splash", ["C5", "E5", "G5", ["C5", "E5", "G5", "C6"]], 0.35, 2.4)
    # Game over: a falling line that settles.
    sting("gameover", ["E5", "C5", "A4", ["A3", "C4", "E4"]], 0.55, 2.8)


AMBIENCE_SECONDS = 8
FADE_SECONDS = 1


def seamless(samples, rate=MUSIC_RATE):
    """AMBIENCE_SECONDS of `samples` (rendered FADE_SECONDS longer, filters and all) that loop
    without a seam: the tail past the end is faded into the start."""
    n, f = int(AMBIENCE_SECONDS * rate), int(FADE_SECONDS * rate)
    return [samples[i] * (i / f) + samples[n + i] * (1 - i / f) if i < f else samples[i] for i in range(n)]


def long(fn):
    return render(AMBIENCE_SECONDS + FADE_SECONDS, fn, MUSIC_RATE)


def events(seed, count):
    """`count` deterministic moments over the loop with a value in [0, 1] each."""
    n = Noise(seed)
    return sorted(((n() * 0.5 + 0.5) * AMBIENCE_SECONDS, n() * 0.5 + 0.5) for _ in range(count))


def chirps(moments, make, span=0.4):
    """Sums short sounds: make(dt, value) for the time since each moment, up to `span` seconds."""
    def f(t):
        return sum(make(t - at, v) for at, v in moments if 0 <= t - at < span)
    return f


def ambience():
    n = Noise(11)
    write_loop = lambda name, samples, gain: write("ambience/" + name, seamless(samples), rate=MUSIC_RATE, bits=8, gain=gain)
    # Wind: dark noise that swells and falls in gusts (periods dividing the loop).
    gust = lambda t: 0.55 + 0.3 * tone(1 / 8, t) + 0.15 * tone(3 / 8, t + 0.7)
    write_loop("wind", lowpass(long(lambda t: n() * gust(t)), 0.05), 0.6)
    # Birds: a faint breeze and calls of two or three notes between 2 and 4 kHz.
    bird = chirps(events(5, 14), lambda dt, v: tone(2200 + 1600 * v + 900 * tone(14 + 10 * v, dt), dt)
                  * env(dt % 0.13, 0.01, 0.11) * (dt < 0.13 * (2 + int(v * 2))))
    write_loop("birds", mix(lowpass(long(lambda t: n() * 0.2), 0.04), [0.35 * x for x in long(bird)]), 0.5)
    # Town murmur: voice-band noise chopped into syllables by several overlapping talkers.
    talk = [(3 + 2 * ((k * 0.37) % 1), k * 0.61) for k in range(6)]
    syllables = lambda t: sum(max(0.0, tone(rate, t + phase)) for rate, phase in talk) / 3
    write_loop("town", lowpass(lowpass(long(lambda t: n() * syllables(t)), 0.25), 0.3), 0.55)
    # Water: a fountain's splashing, bright noise that bubbles.
    raw = long(lambda t: n() * (0.7 + 0.3 * tone(5, t) * tone(1.5, t)))
    write_loop("water", [a - 0.6 * b for a, b in zip(raw, lowpass(lowpass(raw, 0.5), 0.08))], 0.5)
    # Fire: a low roar and crackles.
    crackle = chirps(events(9, 40), lambda dt, v: n() * env(dt, 0.001, 0.02 + 0.03 * v), span=0.05)
    roar = lowpass(long(lambda t: n() * (0.8 + 0.2 * tone(0.5, t))), 0.03)
    write_loop("fire", mix(roar, [0.6 * x for x in long(crackle)]), 0.6)
    # Dungeon: a low hum that beats slowly, and water dripping in the dark.
    drip = chirps(events(13, 6), lambda dt, v: sweep(1500 + 500 * v, 500, 0.12)(dt) * env(dt, 0.002, 0.12), span=0.12)
    hum = lambda t: 0.5 * tone(55, t) + 0.35 * tone(55.25, t) + 0.2 * tone(82.5, t)
    write_loop("dungeon", mix(long(hum), [0.5 * x for x in long(drip)]), 0.5)


if __name__ == "__main__":
    effects()
    voices()
    music()
    ambience()
