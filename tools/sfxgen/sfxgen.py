#!/usr/bin/env python3
"""Synthesises the game's UI sounds and music loops (22050 Hz, mono, 16-bit WAV).

Standard library only, no randomness beyond seeded generators, so the same script
always writes the same bytes.  Music is rendered into a ring buffer exactly one loop
long: note tails and echoes that run past the end wrap round to the start, so the
loops join without a click or a gap.

    python3 sfxgen.py [--out-root DIR] [--only NAME ...]
"""
import argparse
import math
import os
import random
import struct
import sys
import wave
from concurrent.futures import ProcessPoolExecutor

RATE = 22050
TAU = 2 * math.pi


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---- buffers ------------------------------------------------------------------

class Track:
    """A float buffer; with loop=True every write wraps round its length."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def put(self, start, samples, gain=1.0):
        n, b = self.n, self.buf
        i0 = int(round(start * RATE))
        if self.loop:
            for k, v in enumerate(samples):
                b[(i0 + k) % n] += v * gain
        else:
            for k, v in enumerate(samples):
                j = i0 + k
                if 0 <= j < n:
                    b[j] += v * gain

    def echo(self, taps):
        """taps: [(seconds, gain)]; circular for loops."""
        src = list(self.buf)
        n = self.n
        for sec, g in taps:
            d = int(sec * RATE)
            b = self.buf
            if self.loop:
                for i in range(n):
                    b[(i + d) % n] += src[i] * g
            else:
                for i in range(n - d):
                    b[i + d] += src[i] * g

    def normalise(self, peak):
        m = max(abs(v) for v in self.buf) or 1.0
        g = peak / m
        self.buf = [v * g for v in self.buf]

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = bytearray()
        for v in self.buf:
            s = int(round(max(-1.0, min(1.0, v)) * 32767))
            data += struct.pack("<h", s)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(data))


# ---- voices -------------------------------------------------------------------

def env_adsr(n, a, d, s, r, hold):
    """Sample-wise ADSR; hold = seconds before release starts."""
    out = []
    ai, di, hi, ri = int(a * RATE), int(d * RATE), int(hold * RATE), int(r * RATE)
    for i in range(n):
        if i < ai:
            e = i / max(1, ai)
        elif i < ai + di:
            e = 1 - (1 - s) * (i - ai) / max(1, di)
        elif i < hi:
            e = s
        else:
            e = s * max(0.0, 1 - (i - hi) / max(1, ri))
        out.append(e)
    return out


def bell(freq, dur, bright=1.0, decay=2.2):
    """Electric-piano / celesta tone: a few partials that fade at their own speed."""
    n = int((dur + 0.02) * RATE)
    partials = [(1, 1.0, 1.0), (2, 0.35 * bright, 2.2), (3, 0.12 * bright, 3.5), (4.01, 0.08 * bright, 5.0)]
    out = []
    att = int(0.004 * RATE)
    for i in range(n):
        t = i / RATE
        v = 0.0
        for mul, amp, dk in partials:
            v += amp * math.exp(-t * decay * dk) * math.sin(TAU * freq * mul * t)
        if i < att:
            v *= i / att
        out.append(v)
    # soft release at the end so nothing clicks
    rel = min(n, int(0.03 * RATE))
    for k in range(rel):
        out[n - 1 - k] *= k / rel
    return out


def pad(freqs, dur, attack=0.5, release=1.2, bright=0.5):
    """A soft chord: detuned sines with a gentle swell."""
    n = int((dur + release) * RATE)
    env = env_adsr(n, attack, 0.3, 0.85, release, dur)
    out = [0.0] * n
    for fi, f in enumerate(freqs):
        for det, amp in ((0.997, 0.5), (1.003, 0.5)):
            ff = f * det
            ph = fi * 0.7
            for i in range(n):
                t = i / RATE
                s = math.sin(TAU * ff * t + ph) + bright * 0.3 * math.sin(TAU * 2 * ff * t + ph)
                out[i] += s * amp
    return [v * e / len(freqs) for v, e in zip(out, env)]


def bass(freq, dur, pluck=True):
    n = int((dur + 0.08) * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-t * (3.0 if pluck else 0.8))
        if i < 80:
            e *= i / 80
        v = math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * 2 * freq * t) * math.exp(-t * 6)
        out.append(v * e)
    rel = int(0.06 * RATE)
    for k in range(rel):
        idx = n - 1 - k
        out[idx] *= k / rel
    return out


def pluck_lead(freq, dur):
    """Bright square-ish pluck for the game tune."""
    n = int((dur + 0.12) * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        e = math.exp(-t * 7.0)
        if i < 60:
            e *= i / 60
        v = (math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 3 * freq * t) * math.exp(-t * 10)
             + 0.15 * math.sin(TAU * 2 * freq * t))
        out.append(v * e)
    rel = int(0.05 * RATE)
    for k in range(rel):
        out[n - 1 - k] *= k / rel
    return out


def noise(n, seed, cutoff=None, hp=False):
    r = random.Random(seed)
    raw = [r.uniform(-1, 1) for _ in range(n)]
    if cutoff:
        a = 1 - math.exp(-TAU * cutoff / RATE)
        y = 0.0
        lo = []
        for v in raw:
            y += a * (v - y)
            lo.append(y)
        raw = [v - l for v, l in zip(raw, lo)] if hp else lo
    return raw


def kick(seed=0):
    n = int(0.28 * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 50 + 90 * math.exp(-t * 30)
        ph += TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t * 9))
    return out


def snare(seed):
    n = int(0.2 * RATE)
    nz = noise(n, seed, 1800, hp=True)
    return [(0.7 * nz[i] + 0.3 * math.sin(TAU * 190 * i / RATE)) * math.exp(-i / RATE * 18) for i in range(n)]


def hat(seed):
    n = int(0.06 * RATE)
    nz = noise(n, seed, 6000, hp=True)
    return [nz[i] * math.exp(-i / RATE * 60) for i in range(n)]


# ---- music --------------------------------------------------------------------

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "G#": 8,
        "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def m(name):
    """'F#5' -> midi number."""
    p = name[:-1]
    o = int(name[-1])
    return 12 * (o + 1) + NOTE[p]


CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "sus": (0, 5, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11)}


def chord(sym, octave=3):
    root = sym[:2] if len(sym) > 1 and sym[1] in "#b" else sym[:1]
    kind = sym[len(root):]
    base = 12 * (octave + 1) + NOTE[root]
    return [base + k for k in CHORDS[kind]]


def render_song(song):
    bpm, bars, beats = song["bpm"], len(song["chords"]), song.get("beats", 4)
    spb = 60.0 / bpm
    total = bars * beats * spb
    tr = Track(total, loop=True)
    mel = Track(total, loop=True)
    # pads
    for b, sym in enumerate(song["chords"]):
        notes = chord(sym, song.get("pad_oct", 3))
        notes = [notes[0] + 12] + notes[1:] if song.get("pad_open") else notes
        tr.put(b * beats * spb, pad([hz(x) for x in notes], beats * spb, attack=song.get("pad_attack", 0.4),
                                    release=1.0, bright=0.4), song.get("pad_gain", 0.22))
    # bass
    for b, sym in enumerate(song["chords"]):
        root = chord(sym, 2)[0]
        for pos, off in song["bass"]:
            tr.put((b * beats + pos) * spb, bass(hz(root + off), song.get("bass_len", 1.0) * spb), song.get("bass_gain", 0.4))
    # arpeggio
    arp = song.get("arp")
    if arp:
        step, pattern, oct_, gain = arp
        for b, sym in enumerate(song["chords"]):
            notes = chord(sym, oct_)
            notes = notes + [notes[0] + 12]
            k = 0
            t = 0.0
            while t < beats - 1e-6:
                idx = pattern[k % len(pattern)]
                tr.put((b * beats + t) * spb, bell(hz(notes[idx % len(notes)]), step * spb * 2, bright=0.6, decay=3.5), gain)
                t += step
                k += 1
    # melody
    t = 0.0
    for item in song["melody"]:
        nm, dur = item
        if nm != ".":
            voice = song.get("lead", "bell")
            if voice == "pluck":
                mel.put(t * spb, pluck_lead(hz(m(nm)), dur * spb), song.get("lead_gain", 0.5))
            else:
                mel.put(t * spb, bell(hz(m(nm)), max(0.4, dur * spb * 1.6), bright=0.8, decay=1.6), song.get("lead_gain", 0.5))
        t += dur
    if abs(t - bars * beats) > 1e-6:
        raise ValueError(f"{song['name']}: melody is {t} beats, the chords {bars * beats}")
    # drums
    dr = song.get("drums")
    if dr:
        for b in range(bars):
            for pos in dr.get("kick", ()):
                tr.put((b * beats + pos) * spb, kick(), dr.get("kick_gain", 0.5))
            for pos in dr.get("snare", ()):
                tr.put((b * beats + pos) * spb, snare(b * 16 + int(pos * 4)), dr.get("snare_gain", 0.25))
            for pos in dr.get("hat", ()):
                tr.put((b * beats + pos) * spb, hat(b * 64 + int(pos * 8)), dr.get("hat_gain", 0.12))
    mel.echo([(spb * 0.75, 0.28), (spb * 1.5, 0.14)])
    for i in range(tr.n):
        tr.buf[i] += mel.buf[i]
    tr.echo([(0.11, 0.12), (0.23, 0.08)])
    tr.normalise(0.72)
    return tr


def mel(s):
    """'F#5:1 A5:1 .:0.5' -> [(name, beats)]."""
    out = []
    for tok in s.split():
        n, d = tok.split(":")
        out.append((n, float(d)))
    return out


SONGS = {
    # login / title: calm, starry, D major
    "bgm_title": dict(
        bpm=80, chords=["D", "Bm", "G", "A", "D", "F#m", "G", "A", "Bm", "G", "Em", "A"],
        melody=mel("F#5:1 A5:1 D6:1.5 C#6:0.5  B5:2 A5:1 F#5:1  G5:1 B5:1 D6:1 B5:1  A5:2 G5:1 E5:1 "
                   "F#5:1 A5:1 D6:1.5 E6:0.5  C#6:2 A5:1 F#5:1  B5:1.5 A5:0.5 G5:1 B5:1  A5:4 "
                   "D6:1 C#6:1 B5:1 F#5:1  G5:1 A5:1 B5:2  E5:1 G5:1 B5:1 A5:1  A5:2 C#6:1 E5:1"),
        bass=[(0, 0), (2, 7)], bass_len=2.0, bass_gain=0.32,
        arp=(0.5, [0, 1, 2, 3, 2, 1, 2, 3], 5, 0.10), pad_gain=0.26, pad_attack=0.6, lead_gain=0.42),
    # main scene: warm and gentle, F major
    "bgm_main": dict(
        bpm=92, chords=["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm", "C"],
        melody=mel("A4:1 C5:1 F5:1 E5:0.5 D5:0.5  D5:1.5 C5:0.5 A4:2  Bb4:1 D5:1 F5:1 D5:1  C5:2 E5:1 G5:1 "
                   "A5:1.5 G5:0.5 F5:1 C5:1  E5:1.5 D5:0.5 C5:2  D5:1 F5:1 Bb4:1 D5:1  E5:1 D5:1 C5:2 "
                   "F5:1 E5:1 D5:1 A4:1  Bb4:1 C5:1 D5:2  G4:1 Bb4:1 D5:1 C5:1  C5:2 E5:1 G4:1"),
        bass=[(0, 0), (1, 7), (2, 12), (3, 7)], bass_len=0.9, bass_gain=0.3,
        arp=(0.5, [0, 2, 1, 2, 3, 2, 1, 2], 4, 0.09), pad_gain=0.2, lead_gain=0.45),
    # mini-games: bright and bouncy, C major
    "bgm_game": dict(
        bpm=132, chords=["C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "Am", "F", "G", "G"],
        melody=mel(" ".join(
            " ".join(f"{n}:0.5" for n in bar.split()) for bar in [
                "E5 G5 C6 G5 E5 G5 A5 G5", "D5 G5 B5 G5 D5 G5 B5 D6", "C6 B5 A5 E5 A5 E5 C5 E5",
                "F5 A5 C6 A5 F5 E5 D5 C5", "E5 E5 G5 E5 C6 B5 G5 E5", "D5 D5 G5 D5 B5 A5 G5 D5",
                "C5 F5 A5 C6 A5 F5 G5 A5", "B5 . G5 . D6 . B5 .", "A5 C6 E6 C6 A5 E5 A5 C6",
                "A5 F5 C6 A5 F5 C5 F5 A5", "G5 E5 C6 G5 E5 G5 C6 E6", "D6 B5 G5 D5 G5 B5 D6 B5",
                "C6 . A5 . E5 . A5 C6", "A5 . F5 . C6 . A5 F5", "G5 A5 B5 C6 D6 C6 B5 A5", "G5 . . . D5 E5 F5 G5"])),
        bass=[(0, 0), (0.5, 12), (1, 0), (1.5, 12), (2, 0), (2.5, 12), (3, 7), (3.5, 12)], bass_len=0.45,
        bass_gain=0.3, lead="pluck", lead_gain=0.36, pad_gain=0.14, pad_attack=0.05,
        drums=dict(kick=(0, 2, 2.5), snare=(1, 3), hat=(0.5, 1.5, 2.5, 3.5), kick_gain=0.55, snare_gain=0.22,
                   hat_gain=0.1)),
}


# ---- UI sounds ----------------------------------------------------------------

def ui(name):
    if name == "ui_click":
        t = Track(0.09)
        n = t.n
        ph = 0.0
        s = []
        for i in range(n):
            tt = i / RATE
            f = 1500 - 600 * min(1, tt / 0.03)
            ph += TAU * f / RATE
            s.append(math.sin(ph) * math.exp(-tt * 55))
        t.put(0, s, 0.8)
        t.put(0, [v * math.exp(-i / RATE * 300) for i, v in enumerate(noise(400, 1, 4000, hp=True))], 0.25)
        t.normalise(0.6)
    elif name == "ui_hover":
        t = Track(0.06)
        t.put(0, [math.sin(TAU * 2200 * i / RATE) * math.sin(math.pi * i / t.n) for i in range(t.n)], 1)
        t.normalise(0.25)
    elif name == "ui_confirm":
        t = Track(0.45)
        t.put(0, bell(hz(m("E6")), 0.3, 0.7, 5), 0.6)
        t.put(0.09, bell(hz(m("B6")), 0.34, 0.7, 4.5), 0.6)
        t.normalise(0.65)
    elif name == "ui_open":
        t = Track(0.5)
        for k, nm in enumerate(("C6", "E6", "G6", "C7")):
            t.put(k * 0.055, bell(hz(m(nm)), 0.3, 0.6, 5), 0.45)
        sw = noise(int(0.3 * RATE), 7, 3000)
        t.put(0, [v * math.sin(math.pi * i / len(sw)) for i, v in enumerate(sw)], 0.25)
        t.normalise(0.6)
    elif name == "ui_close":
        t = Track(0.4)
        t.put(0, bell(hz(m("G5")), 0.25, 0.5, 6), 0.5)
        t.put(0.08, bell(hz(m("C5")), 0.3, 0.5, 5), 0.5)
        t.normalise(0.55)
    elif name == "ui_bubblefire":
        t = Track(0.22)
        ph = 0.0
        s = []
        for i in range(t.n):
            tt = i / RATE
            f = 380 + 900 * (tt / 0.22) + 40 * math.sin(TAU * 30 * tt)
            ph += TAU * f / RATE
            s.append(math.sin(ph) * math.sin(math.pi * min(1, tt / 0.2)) * math.exp(-tt * 6))
        t.put(0, s, 1)
        t.normalise(0.6)
    elif name == "ui_linkwipe":
        t = Track(0.6)
        for k, nm in enumerate(("C6", "E6", "G6", "C7", "E7")):
            t.put(k * 0.035, bell(hz(m(nm)), 0.35, 0.8, 5), 0.4)
        sp = noise(int(0.4 * RATE), 11, 5000, hp=True)
        t.put(0.02, [v * math.exp(-i / RATE * 9) * (0.5 + 0.5 * math.sin(TAU * 24 * i / RATE)) for i, v in enumerate(sp)], 0.18)
        t.normalise(0.62)
    elif name == "ui_dialognext":
        t = Track(0.2)
        t.put(0, bell(hz(m("A5")), 0.14, 0.4, 9), 0.6)
        t.put(0, [math.sin(TAU * 180 * i / RATE) * math.exp(-i / RATE * 40) for i in range(int(0.08 * RATE))], 0.3)
        t.normalise(0.45)
    elif name == "ui_dialog1":
        t = Track(0.035)
        s = noise(t.n, 3, 2500)
        t.put(0, [(0.6 * v + 0.4 * math.sin(TAU * 1900 * i / RATE)) * math.exp(-i / RATE * 120) for i, v in enumerate(s)], 1)
        t.normalise(0.3)
    else:
        raise KeyError(name)
    # a few samples of fade at both ends keep the device from clicking
    for k in range(min(40, t.n // 4)):
        t.buf[k] *= k / 40
        t.buf[t.n - 1 - k] *= k / 40
    return t


UI_SOUNDS = ["ui_click", "ui_confirm", "ui_hover", "ui_open", "ui_close", "ui_bubblefire", "ui_linkwipe",
             "ui_dialognext", "ui_dialog1"]


def _job(args):
    kind, name, root = args
    if kind == "music":
        song = dict(SONGS[name], name=name)
        tr = render_song(song)
        p = os.path.join(root, "Assets", "Res", "Music", name + ".wav")
    else:
        tr = ui(name)
        p = os.path.join(root, "Assets", "Res", "UI", "UISounds", name + ".wav")
    tr.write(p)
    return p, tr.n / RATE


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out-root", default=os.path.abspath(os.path.join(here, "..", "..")))
    ap.add_argument("--only", nargs="*")
    a = ap.parse_args(argv)
    jobs = [("music", n, a.out_root) for n in SONGS] + [("ui", n, a.out_root) for n in UI_SOUNDS]
    if a.only:
        jobs = [j for j in jobs if j[1] in a.only]
    with ProcessPoolExecutor() as ex:
        for p, secs in ex.map(_job, jobs):
            print(f"sfxgen: {os.path.relpath(p, a.out_root)}  {secs:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
