#!/usr/bin/env python3
"""Synthesises the game's music loops (44100 Hz stereo) and UI sounds (44100 Hz mono), 16-bit WAV.

Python 3 and numpy only, with seeded generators, so the same script always writes the same
bytes.  A loop is rendered into a ring buffer exactly one loop long: note tails, echoes and the
reverb (a circular convolution) that run past the end wrap round to the start, so the signal is
truly periodic and the last sample joins the first like any two neighbours.

    python3 sfxgen.py [--out-root DIR] [--only NAME ...]   # write the sounds
    python3 sfxgen.py --list                                # the files it writes, one a line
"""
import argparse
import functools
import math
import os
import sys
import wave
from concurrent.futures import ProcessPoolExecutor

try:
    import numpy as np
except ImportError:  # --list works without it; making sounds does not
    np = None

RATE = 44100
TAU = 2 * math.pi
MUSIC_RMS_DB = -18.0   # every loop is set to this level
UI_LOUDNESS_DB = -24.0  # every UI sound is set to this loudness, well under the music
PEAK = 0.93


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def times(n):
    return np.arange(n) / RATE


def fade_ends(x, head=0.004, tail=0.03):
    n = len(x)
    h, t = min(n // 4, int(head * RATE)), min(n // 2, int(tail * RATE))
    if h:
        x[:h] *= np.linspace(0, 1, h, endpoint=False)
    if t:
        x[n - t:] *= np.linspace(1, 0, t)
    return x


def spectral(x, gain_of_hz, rate=RATE):
    """Filters x by a zero-phase response given in Hz (circular, so fine for loops)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / rate)
    return np.fft.irfft(spec * gain_of_hz(f), len(x))


def k_weighted(x, rate=RATE):
    """Roughly the loudness weighting of broadcast meters: no deep bass, +4 dB above ~1.7 kHz."""
    def g(f):
        hp = (f / 60.0) ** 2 / (1 + (f / 60.0) ** 2)
        shelf = 1 + (10 ** (4 / 20) - 1) * (f / 1700.0) ** 2 / (1 + (f / 1700.0) ** 2)
        return hp * shelf
    return spectral(x, g, rate)


def loudness_db(x, rate=RATE):
    """K-weighted RMS in dB over the part of a clip that sounds (above -50 dB of its peak)."""
    x = np.asarray(x, dtype=float)
    mono = x.mean(axis=0) if x.ndim == 2 else x
    peak = np.max(np.abs(mono)) or 1.0
    loud = np.nonzero(np.abs(mono) > peak * 10 ** (-50 / 20))[0]
    body = mono[loud[0]:loud[-1] + 1] if len(loud) else mono
    pad = np.zeros(len(body) + 2048)  # room for the filter to ring out
    pad[1024:1024 + len(body)] = body
    w = k_weighted(pad, rate)[1024:1024 + len(body)]
    return 20 * math.log10(math.sqrt(float(np.mean(w * w))) + 1e-12)


def rms_db(x):
    x = np.asarray(x, dtype=float)
    return 20 * math.log10(math.sqrt(float(np.mean(x * x))) + 1e-12)


# ---- buffers ------------------------------------------------------------------

class Loop:
    """A stereo float buffer whose writes wrap round its length."""

    def __init__(self, n):
        self.n = n
        self.buf = np.zeros((2, n))

    def put(self, start, mono, gain=1.0, pan=0.0):
        """start in samples; pan -1 (left) .. 1 (right), equal power."""
        a = (pan + 1) * math.pi / 4
        gl, gr = math.cos(a) * gain * math.sqrt(2), math.sin(a) * gain * math.sqrt(2)
        self.put_lr(start, mono * gl, mono * gr)

    def put_lr(self, start, left, right):
        n, k, pos = self.n, 0, start % self.n
        while k < len(left):
            m = min(len(left) - k, n - pos)
            self.buf[0, pos:pos + m] += left[k:k + m]
            self.buf[1, pos:pos + m] += right[k:k + m]
            k += m
            pos = 0


def write_wav(path, data):
    """data: 1-D mono or (2, n) stereo floats in -1..1. Written atomically."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = np.clip(np.round(np.asarray(data) * 32767), -32767, 32767).astype("<i2")
    channels = 1 if frames.ndim == 1 else 2
    if channels == 2:
        frames = frames.T.reshape(-1)
    tmp = f"{path}.{os.getpid()}.tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())
    os.replace(tmp, path)


def read_wav(path):
    """(rate, channels, floats shaped (channels, n))."""
    with wave.open(path, "rb") as w:
        rate, ch, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        raise ValueError(f"{path}: {8 * width}-bit, expected 16-bit")
    x = np.frombuffer(raw, dtype="<i2").astype(float) / 32767
    return rate, ch, x.reshape(-1, ch).T


# ---- voices (cached: a song repeats its notes) -------------------------------------

def adsr(n, a, d, s, r, hold):
    i = np.arange(n) / RATE
    e = np.where(i < a, i / max(a, 1e-4), 1 - (1 - s) * np.clip((i - a) / max(d, 1e-4), 0, 1))
    rel = np.clip(1 - (i - hold) / max(r, 1e-4), 0, 1)
    return np.where(i < hold, e, np.minimum(e, s) * rel)


@functools.lru_cache(maxsize=None)
def bell(freq, dur, bright=1.0, decay=2.2):
    """Celesta / electric-piano tone: a few partials, each fading at its own speed."""
    t = times(int((dur + 0.02) * RATE))
    v = np.zeros_like(t)
    for mul, amp, dk in ((1, 1.0, 1.0), (2, 0.35 * bright, 2.2), (3, 0.12 * bright, 3.5), (4.01, 0.08 * bright, 5.0)):
        if freq * mul < RATE / 2:
            v += amp * np.exp(-t * decay * dk) * np.sin(TAU * freq * mul * t)
    return fade_ends(v)


@functools.lru_cache(maxsize=None)
def pad(freqs, dur, attack, release, bright, detune):
    """A soft chord of sines swelling in and out; detune differs per ear for width."""
    n = int((dur + release) * RATE)
    t = times(n)
    out = np.zeros(n)
    for k, f in enumerate(freqs):
        ff = f * detune
        out += np.sin(TAU * ff * t + 0.7 * k) + bright * 0.3 * np.sin(TAU * 2 * ff * t + 0.7 * k)
    return out * adsr(n, attack, 0.3, 0.85, release, dur) / len(freqs)


def _saw_phase(f, t, vib_depth, vib_rate, vib_phase):
    inst = f * (1 + vib_depth * np.sin(TAU * vib_rate * t + vib_phase))
    return TAU * np.cumsum(inst) / RATE


@functools.lru_cache(maxsize=None)
def strings(freqs, dur, attack, release, seed):
    """A string section: soft sawtooth voices with slow vibrato, a little out of step with each other."""
    n = int((dur + release) * RATE)
    t = times(n)
    rng = np.random.default_rng(seed)
    out = np.zeros(n)
    for f in freqs:
        for det in (0.996, 1.0, 1.004):
            ph = _saw_phase(f * det, t, 0.004, 5.0 + rng.uniform(-0.6, 0.6), rng.uniform(0, TAU)) + rng.uniform(0, TAU)
            for k in range(1, 9):
                if f * k < 9000:
                    out += np.sin(k * ph) / k ** 1.3
    return out * adsr(n, attack, 0.4, 0.9, release, dur) / (3 * len(freqs))


@functools.lru_cache(maxsize=None)
def flute(freq, dur):
    """A breathy lead: sine and soft overtones with delayed vibrato and a puff of noise at the start."""
    n = int((dur + 0.25) * RATE)
    t = times(n)
    depth = 0.006 * np.clip((t - 0.25) / 0.4, 0, 1)
    ph = TAU * np.cumsum(freq * (1 + depth * np.sin(TAU * 5.2 * t))) / RATE
    v = np.sin(ph) + 0.22 * np.sin(2 * ph) + 0.07 * np.sin(3 * ph)
    rng = np.random.default_rng(int(freq * 10))
    breath = spectral(rng.uniform(-1, 1, n), lambda f: np.exp(-((f - freq * 2) / 1500) ** 2)) * np.exp(-t * 14)
    return (v + 0.5 * breath) * adsr(n, 0.06, 0.2, 0.8, 0.22, dur)


@functools.lru_cache(maxsize=None)
def bass(freq, dur, pluck=True):
    t = times(int((dur + 0.08) * RATE))
    v = (np.sin(TAU * freq * t) + 0.35 * np.sin(TAU * 2 * freq * t) * np.exp(-t * 6)) * np.exp(-t * (3.0 if pluck else 0.8))
    return fade_ends(v, 0.002, 0.06)


@functools.lru_cache(maxsize=None)
def pluck_lead(freq, dur):
    """Bright square-ish pluck."""
    t = times(int((dur + 0.12) * RATE))
    v = (np.sin(TAU * freq * t) + 0.3 * np.sin(TAU * 3 * freq * t) * np.exp(-t * 10)
         + 0.15 * np.sin(TAU * 2 * freq * t)) * np.exp(-t * 7.0)
    return fade_ends(v, 0.0014, 0.05)


@functools.lru_cache(maxsize=None)
def harp(freq, dur):
    """Plucked string: bright attack mellowing fast, long soft tail."""
    t = times(int((dur + 0.6) * RATE))
    v = np.zeros_like(t)
    for k, amp in ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12), (5, 0.06)):
        if freq * k < RATE / 2:
            v += amp * np.sin(TAU * freq * k * t) * np.exp(-t * (1.6 + 2.2 * k))
    return fade_ends(v, 0.001, 0.1)


def noise(n, seed, lo=None, hi=None):
    x = np.random.default_rng(seed).uniform(-1, 1, n)
    if lo or hi:
        x = spectral(x, lambda f: (1.0 if not lo else (f / lo) ** 2 / (1 + (f / lo) ** 2))
                     * (1.0 if not hi else 1 / (1 + (f / hi) ** 2)))
    return x


@functools.lru_cache(maxsize=None)
def kick():
    t = times(int(0.28 * RATE))
    ph = TAU * np.cumsum(50 + 90 * np.exp(-t * 30)) / RATE
    return fade_ends(np.sin(ph) * np.exp(-t * 9), 0.0005, 0.02)


@functools.lru_cache(maxsize=None)
def snare(seed):
    t = times(int(0.2 * RATE))
    v = (0.7 * noise(len(t), seed, lo=1800) + 0.3 * np.sin(TAU * 190 * t)) * np.exp(-t * 18)
    return fade_ends(v, 0.0005, 0.02)


@functools.lru_cache(maxsize=None)
def hat(seed):
    t = times(int(0.06 * RATE))
    return fade_ends(noise(len(t), seed, lo=6000) * np.exp(-t * 60), 0.0005, 0.01)


@functools.lru_cache(maxsize=None)
def timpani(freq, seed):
    """A soft drum with a pitch: a falling sine over a thump of low noise."""
    t = times(int(1.6 * RATE))
    ph = TAU * np.cumsum(freq * (1 + 0.08 * np.exp(-t * 12))) / RATE
    v = (np.sin(ph) + 0.4 * np.sin(1.5 * ph) * np.exp(-t * 4)) * np.exp(-t * 2.6)
    v += 0.5 * noise(len(t), seed, lo=60, hi=500) * np.exp(-t * 25)
    return fade_ends(v, 0.001, 0.1)


@functools.lru_cache(maxsize=None)
def tick(seed):
    """A dry wooden tick, like a clock."""
    t = times(int(0.05 * RATE))
    v = (np.sin(TAU * 2400 * t) * 0.6 + noise(len(t), seed, lo=2000, hi=7000)) * np.exp(-t * 110)
    return fade_ends(v, 0.0003, 0.01)


# ---- music --------------------------------------------------------------------

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "G#": 8,
        "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "sus": (0, 5, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
          "m7": (0, 3, 7, 10), "add9": (0, 4, 7, 14), "dim": (0, 3, 6)}


def m(name):
    """'F#5' -> midi number."""
    return 12 * (int(name[-1]) + 1) + NOTE[name[:-1]]


def chord(sym, octave=3):
    root = sym[:2] if len(sym) > 1 and sym[1] in "#b" else sym[:1]
    base = 12 * (octave + 1) + NOTE[root]
    return [base + k for k in CHORDS[sym[len(root):]]]


def mel(s):
    """'F#5:1 A5:1 .:0.5' -> [(name, beats)]; '.' is a rest."""
    out = []
    for tok in s.split():
        n, d = tok.split(":")
        out.append((n, float(d)))
    return out


def eighths(*bars):
    """Bars of eight space-separated notes, each half a beat."""
    return mel(" ".join(" ".join(f"{n}:0.5" for n in bar.split()) for bar in bars))


def loop_samples(song):
    """The exact length of a song's loop in samples."""
    beats = sum(len(sec["chords"]) for sec in song["sections"]) * song.get("beats", 4)
    return int(round(beats * 60.0 * RATE / song["bpm"]))


def lead_voice(kind, f, seconds):
    if kind == "pluck":
        return pluck_lead(f, round(seconds, 4))
    if kind == "flute":
        return flute(f, round(seconds, 4))
    if kind == "harp":
        return harp(f, round(seconds, 4))
    if kind == "strings":
        return strings((f,), round(seconds, 4), 0.12, 0.5, int(f))
    return bell(f, round(max(0.4, seconds * 1.6), 4), 0.8, 1.6)


def render_song(song):
    bpm, beats = song["bpm"], song.get("beats", 4)
    spb = 60.0 / bpm
    n = loop_samples(song)
    at = lambda beat: int(round(beat * spb * RATE))  # noqa: E731
    mix, lead = Loop(n), Loop(n)
    bar0 = 0
    for si, sec0 in enumerate(song["sections"]):
        sec = {**song, **sec0}
        bars = sec["chords"]
        for b, sym in enumerate(bars):
            start = (bar0 + b) * beats
            notes = chord(sym, sec.get("pad_oct", 3))
            if sec.get("pad_open"):
                notes = [notes[0] + 12] + notes[1:]
            freqs = tuple(hz(x) for x in notes)
            length = round(beats * spb, 4)
            if sec.get("pad_gain", 0.2) > 0:
                if sec.get("pad", "pad") == "strings":
                    mix.put(at(start), strings(freqs, length, sec.get("pad_attack", 0.5), 1.0, 7), sec.get("pad_gain", 0.2), -0.3)
                    mix.put(at(start), strings(freqs, length, sec.get("pad_attack", 0.5), 1.0, 8), sec.get("pad_gain", 0.2), 0.3)
                else:
                    a, bright = sec.get("pad_attack", 0.4), 0.4
                    mix.put_lr(at(start), pad(freqs, length, a, 1.0, bright, 0.997) * sec.get("pad_gain", 0.2),
                               pad(freqs, length, a, 1.0, bright, 1.003) * sec.get("pad_gain", 0.2))
            root = chord(sym, 2)[0]
            for pos, off in sec.get("bass", ()):
                mix.put(at(start + pos), bass(hz(root + off), round(sec.get("bass_len", 1.0) * spb, 4), sec.get("bass_pluck", True)),
                        sec.get("bass_gain", 0.4))
            arp = sec.get("arp")
            if arp:
                step, pattern, oct_, gain = arp[:4]
                voice = arp[4] if len(arp) > 4 else "bell"
                tones = chord(sym, oct_)
                tones = tones + [tones[0] + 12]
                k, t = 0, 0.0
                while t < beats - 1e-6:
                    f = hz(tones[pattern[k % len(pattern)] % len(tones)])
                    if voice == "pluck":
                        s = pluck_lead(f, round(step * spb, 4))
                    elif voice == "harp":
                        s = harp(f, round(step * spb, 4))
                    else:
                        s = bell(f, round(step * spb * 2, 4), 0.6, 3.5)
                    mix.put(at(start + t), s, gain, 0.45 if k % 2 else -0.45)
                    t += step
                    k += 1
            dr = sec.get("drums")
            if dr:
                for pos in dr.get("kick", ()):
                    mix.put(at(start + pos), kick(), dr.get("kick_gain", 0.5))
                for pos in dr.get("snare", ()):
                    mix.put(at(start + pos), snare((bar0 + b) * 16 + int(pos * 4)), dr.get("snare_gain", 0.25), 0.1)
                for pos in dr.get("hat", ()):
                    mix.put(at(start + pos), hat((bar0 + b) * 64 + int(pos * 8)), dr.get("hat_gain", 0.12), 0.35)
                for pos in dr.get("timpani", ()):
                    mix.put(at(start + pos), timpani(hz(root + 12), b), dr.get("timpani_gain", 0.4), -0.15)
                for pos in dr.get("tick", ()):
                    mix.put(at(start + pos), tick((bar0 + b) * 8 + int(pos * 2)), dr.get("tick_gain", 0.08), 0.5 if int(pos) % 2 else -0.5)
        # melody and an optional second voice
        for key, voice_key, gain_key, pan in (("melody", "lead", "lead_gain", 0.0), ("counter", "counter_voice", "counter_gain", -0.35)):
            line = sec.get(key) if key in sec0 else None
            if not line:
                continue
            t = 0.0
            for nm, dur in line:
                if nm != ".":
                    s = lead_voice(sec.get(voice_key, "bell"), hz(m(nm)), dur * spb)
                    lead.put(at(bar0 * beats + t), s, sec.get(gain_key, 0.5), pan)
                t += dur
            if abs(t - len(bars) * beats) > 1e-6:
                raise ValueError(f"{song['name']} section {si}: {key} is {t} beats, the chords {len(bars) * beats}")
        bar0 += len(bars)
    # the lead bounces between the ears, the whole mix gets a room; both wrap round the loop
    d1, d2 = at(0.75), at(1.5)
    mix.buf[0] += lead.buf[0] + 0.26 * np.roll(lead.buf[1], d1) + 0.12 * np.roll(lead.buf[0], d2)
    mix.buf[1] += lead.buf[1] + 0.26 * np.roll(lead.buf[0], d1 + at(0.02)) + 0.12 * np.roll(lead.buf[1], d2)
    mix.buf = reverb(mix.buf, song.get("room", 0.22), song.get("room_seconds", 2.0))
    # same level for every loop; the peak stays below full scale
    g = 10 ** (MUSIC_RMS_DB / 20) / math.sqrt(float(np.mean(mix.buf ** 2)))
    g = min(g, PEAK / float(np.max(np.abs(mix.buf))))
    return mix.buf * g


def reverb(buf, wet, seconds):
    """Circular convolution with a decaying noise tail, different for each ear."""
    n = buf.shape[1]
    length = min(n, int(seconds * RATE))
    t = times(length)
    out = np.empty_like(buf)
    for ch in range(2):
        ir = np.zeros(n)
        tail = noise(length, 101 + ch, lo=200, hi=5000) * np.exp(-t * 6.9 / seconds)
        tail[: int(0.012 * RATE)] = 0  # a short gap before the room answers
        ir[:length] = tail / math.sqrt(float(np.sum(tail ** 2)))
        wet_sig = np.fft.irfft(np.fft.rfft(buf[ch]) * np.fft.rfft(ir), n)
        out[ch] = buf[ch] + wet * wet_sig * 3
    return out


SONGS = {
    # login / save slots: calm and starry, D major, 80 BPM
    "bgm_title": dict(
        bpm=80,
        bass=[(0, 0), (2, 7)], bass_len=2.0, bass_gain=0.32,
        arp=(0.5, [0, 1, 2, 3, 2, 1, 2, 3], 5, 0.10), pad_gain=0.26, pad_attack=0.6, lead_gain=0.42,
        sections=[
            dict(chords=["D", "Bm", "G", "A", "D", "F#m", "G", "A", "Bm", "G", "Em", "A"],
                 melody=mel("F#5:1 A5:1 D6:1.5 C#6:0.5  B5:2 A5:1 F#5:1  G5:1 B5:1 D6:1 B5:1  A5:2 G5:1 E5:1 "
                            "F#5:1 A5:1 D6:1.5 E6:0.5  C#6:2 A5:1 F#5:1  B5:1.5 A5:0.5 G5:1 B5:1  A5:4 "
                            "D6:1 C#6:1 B5:1 F#5:1  G5:1 A5:1 B5:2  E5:1 G5:1 B5:1 A5:1  A5:2 C#6:1 E5:1")),
            dict(chords=["G", "A", "F#m", "Bm", "Em", "A", "D", "D", "G", "A", "Bm", "A"],
                 arp=(0.5, [0, 2, 1, 3, 2, 1, 3, 2], 5, 0.09, "harp"),
                 melody=mel("B5:1.5 A5:0.5 G5:1 D5:1  C#5:1 E5:1 A5:2  F#5:1.5 E5:0.5 C#5:1 A4:1  B4:1 D5:1 F#5:2 "
                            "G5:1 F#5:1 E5:1 B4:1  C#5:1 E5:1 G5:1 F#5:0.5 E5:0.5  F#5:4  .:2 A4:1 D5:1 "
                            "B4:1.5 D5:0.5 G5:1 B5:1  A5:1.5 G5:0.5 E5:2  F#5:1 D5:1 B4:1 D5:1  E5:3 .:1"),
                 counter=mel("D5:4 E5:4 C#5:4 D5:4 B4:4 C#5:4 A4:4 A4:4 B4:4 C#5:4 D5:4 C#5:4"),
                 counter_voice="flute", counter_gain=0.16),
        ]),
    # main scene: warm and gentle, F major, 92 BPM
    "bgm_main": dict(
        bpm=92,
        bass=[(0, 0), (1, 7), (2, 12), (3, 7)], bass_len=0.9, bass_gain=0.3,
        arp=(0.5, [0, 2, 1, 2, 3, 2, 1, 2], 4, 0.09), pad_gain=0.2, lead_gain=0.45,
        sections=[
            dict(chords=["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm", "C"],
                 melody=mel("A4:1 C5:1 F5:1 E5:0.5 D5:0.5  D5:1.5 C5:0.5 A4:2  Bb4:1 D5:1 F5:1 D5:1  C5:2 E5:1 G5:1 "
                            "A5:1.5 G5:0.5 F5:1 C5:1  E5:1.5 D5:0.5 C5:2  D5:1 F5:1 Bb4:1 D5:1  E5:1 D5:1 C5:2 "
                            "F5:1 E5:1 D5:1 A4:1  Bb4:1 C5:1 D5:2  G4:1 Bb4:1 D5:1 C5:1  C5:2 E5:1 G4:1")),
            dict(chords=["Bb", "C", "Am", "Dm", "Gm", "C", "F", "F", "Bb", "C", "Am", "Dm", "Gm", "Bb", "C", "C"],
                 lead="flute", lead_gain=0.3,
                 melody=mel("D5:1.5 C5:0.5 Bb4:1 F5:1  E5:2 C5:2  C5:1 E5:1 A5:1.5 G5:0.5  F5:3 .:1 "
                            "Bb4:1 D5:1 G5:1.5 F5:0.5  E5:1 G5:1 C5:2  A4:1 C5:1 F5:1 A5:1  G5:0.5 F5:0.5 E5:0.5 F5:0.5 C5:2 "
                            "D5:1.5 F5:0.5 Bb5:1 A5:1  G5:1 E5:1 C5:2  C5:1 A4:1 E5:1 C5:1  D5:2 F5:2 "
                            "G5:1 F5:1 D5:1 Bb4:1  D5:1 F5:1 Bb5:2  G5:2 E5:1 C5:1  C5:4"),
                 counter=mel("F4:4 G4:4 E4:4 F4:4 D4:4 E4:4 A4:4 A4:4 F4:4 G4:4 E4:4 F4:4 D4:4 F4:4 E4:4 G4:4"),
                 counter_voice="bell", counter_gain=0.12),
        ]),
    # both mini-games: bright and bouncy, C major, 132 BPM, light drums
    "bgm_game": dict(
        bpm=132, lead="pluck", lead_gain=0.36, pad_gain=0.14, pad_attack=0.05, room=0.12,
        bass=[(0, 0), (0.5, 12), (1, 0), (1.5, 12), (2, 0), (2.5, 12), (3, 7), (3.5, 12)], bass_len=0.45, bass_gain=0.3,
        drums=dict(kick=(0, 2, 2.5), snare=(1, 3), hat=(0.5, 1.5, 2.5, 3.5), kick_gain=0.55, snare_gain=0.22, hat_gain=0.1),
        sections=[
            dict(chords=["C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "Am", "F", "G", "G"],
                 melody=eighths("E5 G5 C6 G5 E5 G5 A5 G5", "D5 G5 B5 G5 D5 G5 B5 D6", "C6 B5 A5 E5 A5 E5 C5 E5",
                                "F5 A5 C6 A5 F5 E5 D5 C5", "E5 E5 G5 E5 C6 B5 G5 E5", "D5 D5 G5 D5 B5 A5 G5 D5",
                                "C5 F5 A5 C6 A5 F5 G5 A5", "B5 . G5 . D6 . B5 .", "A5 C6 E6 C6 A5 E5 A5 C6",
                                "A5 F5 C6 A5 F5 C5 F5 A5", "G5 E5 C6 G5 E5 G5 C6 E6", "D6 B5 G5 D5 G5 B5 D6 B5",
                                "C6 . A5 . E5 . A5 C6", "A5 . F5 . C6 . A5 F5", "G5 A5 B5 C6 D6 C6 B5 A5",
                                "G5 . . . D5 E5 F5 G5")),
            dict(chords=["F", "G", "Em", "Am", "F", "G", "C", "C", "Dm", "G", "Em", "Am", "F", "G", "G", "G"],
                 lead="bell", lead_gain=0.34,
                 arp=(0.25, [0, 1, 2, 3, 2, 1], 5, 0.06, "pluck"),
                 drums=dict(kick=(0, 1.5, 2), snare=(1, 3), hat=(0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5), kick_gain=0.5,
                            snare_gain=0.2, hat_gain=0.08),
                 melody=mel("A5:1 C6:1 A5:0.5 G5:0.5 F5:1  G5:1.5 D5:0.5 B4:2  E5:1 G5:1 B5:1 G5:1  A5:3 .:1 "
                            "F5:1 A5:1 C6:1 A5:1  B5:1 D6:1 B5:1 G5:1  C6:2 G5:1 E5:1  C5:3 .:1 "
                            "D5:1 F5:1 A5:1 F5:1  G5:1 B5:1 D6:2  B5:1 G5:1 E5:1 G5:1  A5:2 C6:2 "
                            "A5:1 F5:1 C6:1 A5:1  B5:1 G5:1 D6:1 B5:1  G5:2 A5:1 B5:1  D6:2 .:2")),
            dict(chords=["C", "G", "Am", "F", "C", "G", "F", "G"],
                 counter=eighths("C5 . E5 . G5 . E5 .", "B4 . D5 . G5 . D5 .", "A4 . C5 . E5 . C5 .",
                                 "A4 . C5 . F5 . C5 .", "C5 . E5 . G5 . E5 .", "B4 . D5 . G5 . D5 .",
                                 "A4 . C5 . F5 . A5 .", "G5 . . . B4 D5 F5 G5"),
                 counter_voice="bell", counter_gain=0.22,
                 melody=eighths("E5 G5 C6 G5 E5 G5 A5 G5", "D5 G5 B5 G5 D5 G5 B5 D6", "C6 B5 A5 E5 A5 E5 C5 E5",
                                "F5 A5 C6 A5 F5 E5 D5 C5", "E5 E5 G5 E5 C6 B5 G5 E5", "D5 D5 G5 D5 B5 A5 G5 D5",
                                "C5 F5 A5 C6 A5 F5 G5 A5", "B5 . G5 . D6 . B5 .")),
        ]),
    # the finale: broad strings and a flute over slow drums, Eb major, 72 BPM
    "bgm_finale": dict(
        bpm=72, pad="strings", pad_gain=0.32, pad_attack=0.8, lead="flute", lead_gain=0.34, room=0.3, room_seconds=2.8,
        bass=[(0, 0), (2, 7)], bass_len=2.0, bass_gain=0.34, bass_pluck=False,
        sections=[
            dict(chords=["Eb", "Bb", "Cm", "Ab", "Eb", "Bb", "Ab", "Bb"],
                 arp=(0.5, [0, 1, 2, 3, 2, 1, 2, 1], 4, 0.11, "harp"), pad_gain=0.24,
                 melody=mel("G5:1.5 F5:0.5 Eb5:1 Bb4:1  D5:2 F5:2  Eb5:1.5 D5:0.5 C5:1 G4:1  Ab4:3 .:1 "
                            "G4:1 Bb4:1 Eb5:1.5 F5:0.5  D5:1 F5:1 Bb5:2  C6:1 Bb5:1 Ab5:1 F5:1  G5:2 F5:2")),
            dict(chords=["Ab", "Bb", "Gm", "Cm", "Ab", "Bb", "Eb", "Eb", "Ab", "Bb", "Gm", "Cm", "Fm", "Ab", "Bb", "Bb"],
                 arp=(0.5, [0, 1, 2, 3, 2, 1, 2, 1], 4, 0.10, "harp"),
                 drums=dict(timpani=(0,), kick=(0, 2.5), kick_gain=0.3, timpani_gain=0.3),
                 lead="strings", lead_gain=0.3,
                 melody=mel("C6:2 Bb5:1 Ab5:1  Bb5:2 F5:2  Bb5:1.5 Ab5:0.5 G5:1 D5:1  Eb5:3 G5:1 "
                            "Ab5:1.5 G5:0.5 F5:1 Eb5:1  F5:1 G5:1 Bb5:2  G5:4  .:2 Bb4:1 Eb5:1 "
                            "C6:2 Bb5:1 Ab5:1  D6:2 Bb5:2  Eb6:2 D6:1 Bb5:1  G5:3 C6:1 "
                            "C6:1.5 Bb5:0.5 Ab5:1 C6:1  Eb6:1 C6:1 Ab5:2  F5:2 G5:1 Ab5:1  Bb5:4"),
                 counter=mel("Eb5:4 F5:4 D5:4 Eb5:4 C5:4 D5:4 Bb4:4 G4:4 C5:4 D5:4 D5:4 Eb5:4 C5:4 Eb5:4 F5:4 D5:4"),
                 counter_voice="flute", counter_gain=0.2),
            dict(chords=["Eb", "Bb", "Cm", "Ab"],
                 arp=(0.5, [0, 1, 2, 3, 2, 1, 2, 1], 4, 0.1, "harp"), pad_gain=0.26,
                 melody=mel("G5:1.5 F5:0.5 Eb5:1 Bb4:1  D5:2 F5:2  Eb5:1.5 D5:0.5 C5:1 Bb4:1  Bb4:4")),
        ]),
    # tense scenes: a driving low ostinato in A minor, ticking clock and drum hits, 108 BPM
    "bgm_tense": dict(
        bpm=108, pad="strings", pad_gain=0.2, pad_attack=1.2, pad_oct=3, room=0.26, room_seconds=2.4,
        lead="strings", lead_gain=0.26,
        bass=[(0, 0), (0.5, 0), (1, 12), (1.5, 0), (2, 0), (2.5, 0), (3, 12), (3.5, 10)], bass_len=0.4, bass_gain=0.34,
        arp=(0.25, [0, 1, 2, 1], 3, 0.07, "pluck"),
        drums=dict(timpani=(0,), tick=(0, 1, 2, 3), timpani_gain=0.38, tick_gain=0.07),
        sections=[
            dict(chords=["Am", "Am", "F", "E", "Am", "Am", "Dm", "E"], lead_gain=0.0, pad_gain=0.18,
                 melody=mel(".:32")),
            dict(chords=["Am", "F", "Dm", "E", "Am", "F", "Bb", "E", "Dm", "Am", "Bb", "E"],
                 drums=dict(timpani=(0, 2.5), tick=(0, 1, 2, 3), kick=(0, 1.5, 2), snare=(3.5,), timpani_gain=0.38,
                            tick_gain=0.07, kick_gain=0.35, snare_gain=0.12),
                 melody=mel("E5:3 D5:0.5 C5:0.5  C5:2 A4:2  F5:3 E5:0.5 D5:0.5  G#4:4 "
                            "E5:1.5 F5:0.5 E5:1 C5:1  A5:2 F5:2  F5:1.5 D5:0.5 Bb4:2  B4:2 G#4:2 "
                            "A4:1 D5:1 F5:1 A5:1  E5:3 .:1  F5:1.5 E5:0.5 D5:1 Bb4:1  G#4:2 B4:1 E5:1")),
            dict(chords=["Dm", "Am", "Bb", "E", "Dm", "Am", "F", "E"],
                 arp=(0.25, [0, 2, 1, 3], 4, 0.07, "pluck"),
                 drums=dict(timpani=(0, 1.5, 3), tick=(0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5), kick=(0, 1, 2, 3),
                            timpani_gain=0.34, tick_gain=0.06, kick_gain=0.3),
                 melody=mel("A5:2 G5:1 F5:1  E5:2 C5:2  D5:1 F5:1 Bb5:2  G#5:4 "
                            "A5:1 F5:1 D5:1 A4:1  C5:1 E5:1 A5:2  F5:1.5 E5:0.5 D5:1 C5:1  B4:2 G#4:2"),
                 counter=mel("D4:4 C4:4 D4:4 E4:4 F4:4 E4:4 C4:4 B3:4"), counter_voice="strings", counter_gain=0.18),
        ]),
}


# ---- UI sounds ----------------------------------------------------------------

def ui(name):
    if name == "ui_click":
        t = times(int(0.09 * RATE))
        ph = TAU * np.cumsum(1500 - 600 * np.minimum(1, t / 0.03)) / RATE
        s = 0.8 * np.sin(ph) * np.exp(-t * 55)
        s[:800] += 0.25 * noise(800, 1, lo=4000) * np.exp(-t[:800] * 300)
    elif name == "ui_hover":
        t = times(int(0.06 * RATE))
        s = np.sin(TAU * 2200 * t) * np.sin(math.pi * t / t[-1])
    elif name == "ui_confirm":
        s = np.zeros(int(0.45 * RATE))
        add(s, 0, bell(hz(m("E6")), 0.3, 0.7, 5))
        add(s, 0.09, bell(hz(m("B6")), 0.34, 0.7, 4.5))
    elif name == "ui_open":
        s = np.zeros(int(0.5 * RATE))
        for k, nm in enumerate(("C6", "E6", "G6", "C7")):
            add(s, k * 0.055, 0.45 * bell(hz(m(nm)), 0.3, 0.6, 5))
        sw = noise(int(0.3 * RATE), 7, hi=3000)
        add(s, 0, 0.25 * sw * np.sin(np.pi * np.arange(len(sw)) / len(sw)))
    elif name == "ui_close":
        s = np.zeros(int(0.4 * RATE))
        add(s, 0, bell(hz(m("G5")), 0.25, 0.5, 6))
        add(s, 0.08, bell(hz(m("C5")), 0.3, 0.5, 5))
    elif name == "ui_bubblefire":
        t = times(int(0.22 * RATE))
        ph = TAU * np.cumsum(380 + 900 * (t / 0.22) + 40 * np.sin(TAU * 30 * t)) / RATE
        s = np.sin(ph) * np.sin(np.pi * np.minimum(1, t / 0.2)) * np.exp(-t * 6)
    elif name == "ui_linkwipe":
        s = np.zeros(int(0.6 * RATE))
        for k, nm in enumerate(("C6", "E6", "G6", "C7", "E7")):
            add(s, k * 0.035, 0.4 * bell(hz(m(nm)), 0.35, 0.8, 5))
        sp = noise(int(0.4 * RATE), 11, lo=5000)
        tt = times(len(sp))
        add(s, 0.02, 0.18 * sp * np.exp(-tt * 9) * (0.5 + 0.5 * np.sin(TAU * 24 * tt)))
    elif name == "ui_dialognext":
        s = np.zeros(int(0.2 * RATE))
        add(s, 0, 0.6 * bell(hz(m("A5")), 0.14, 0.4, 9))
        tt = times(int(0.08 * RATE))
        add(s, 0, 0.3 * np.sin(TAU * 180 * tt) * np.exp(-tt * 40))
    elif name == "ui_dialog1":
        t = times(int(0.035 * RATE))
        s = (0.6 * noise(len(t), 3, hi=2500) + 0.4 * np.sin(TAU * 1900 * t)) * np.exp(-t * 120)
    else:
        raise KeyError(name)
    s = fade_ends(np.array(s, dtype=float), 0.001, 0.004)
    # one loudness for all, and never near full scale
    g = 10 ** ((UI_LOUDNESS_DB - loudness_db(s)) / 20)
    return s * min(g, PEAK / float(np.max(np.abs(s))))


def add(buf, seconds, s):
    i = int(round(seconds * RATE))
    k = min(len(s), len(buf) - i)
    buf[i:i + k] += s[:k]


UI_SOUNDS = ["ui_click", "ui_confirm", "ui_hover", "ui_open", "ui_close", "ui_bubblefire", "ui_linkwipe",
             "ui_dialognext", "ui_dialog1"]


def music_path(root, name):
    return os.path.join(root, "Assets", "Res", "Music", name + ".wav")


def ui_path(root, name):
    return os.path.join(root, "Assets", "Res", "UI", "UISounds", name + ".wav")


def _job(args):
    kind, name, root = args
    if kind == "music":
        data, p = render_song(dict(SONGS[name], name=name)), music_path(root, name)
    else:
        data, p = ui(name), ui_path(root, name)
    write_wav(p, data)
    return p, data.shape[-1] / RATE


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out-root", default=os.path.abspath(os.path.join(here, "..", "..")))
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--list", action="store_true", help="print the files written, relative to the out root")
    ap.add_argument("--jobs", type=int, default=None)
    a = ap.parse_args(argv)
    jobs = [("music", n, a.out_root) for n in SONGS] + [("ui", n, a.out_root) for n in UI_SOUNDS]
    if a.only:
        jobs = [j for j in jobs if j[1] in a.only]
    if a.list:
        for kind, name, root in jobs:
            print(os.path.relpath((music_path if kind == "music" else ui_path)(root, name), root))
        return 0
    if np is None:
        print("sfxgen: numpy is missing (Debian: apt-get install python3-numpy, or run scripts/deps)", file=sys.stderr)
        return 1
    # the longest songs first, so a small machine keeps every core busy to the end
    jobs.sort(key=lambda j: -(loop_samples(SONGS[j[1]]) if j[0] == "music" else 0))
    with ProcessPoolExecutor(max_workers=a.jobs) as ex:
        for p, secs in ex.map(_job, jobs):
            print(f"sfxgen: {os.path.relpath(p, a.out_root)}  {secs:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
