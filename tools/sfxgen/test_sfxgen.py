#!/usr/bin/env python3
"""Checks the generated music and UI sounds (run by ctest as sound_assets).

    python3 test_sfxgen.py [--root DIR]     # DIR holds Assets/ (default: the repository)
    python3 test_sfxgen.py --report         # print every file's figures instead
"""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sfxgen  # noqa: E402
from sfxgen import np, RATE  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def seam_faults(x):
    """What makes a loop's seam audible, as a list of words; x is (channels, n) and loops end to start.

    The step from the last sample to the first, and the change of slope there, must be no bigger
    than the largest ones inside the loop; the level must not dip or swell across the seam."""
    faults = []
    for ch, c in enumerate(x):
        d1 = np.abs(np.diff(c))
        d2 = np.abs(np.diff(c, 2))
        jump = abs(c[0] - c[-1])
        bend = abs(c[1] - 2 * c[0] + c[-1]), abs(c[0] - 2 * c[-1] + c[-2])
        if jump > max(float(np.max(d1)), 1e-4):
            faults.append(f"channel {ch}: step {jump:.4f} across the seam, inside at most {np.max(d1):.4f}")
        if max(bend) > max(float(np.max(d2)), 1e-4):
            faults.append(f"channel {ch}: slope changes by {max(bend):.4f} at the seam, inside at most {np.max(d2):.4f}")
    quiet = np.max(np.abs(x), axis=0) < 1e-3
    lead_in = int(np.argmin(quiet)) if not quiet.all() else len(quiet)
    lead_out = int(np.argmin(quiet[::-1])) if not quiet.all() else len(quiet)
    if lead_in + lead_out > 0.005 * RATE:
        faults.append(f"{1000 * (lead_in + lead_out) / RATE:.1f} ms of silence at the seam")
    w = int(0.5 * RATE)
    head, tail = sfxgen.rms_db(x[:, :w]), sfxgen.rms_db(x[:, -w:])
    mid = sfxgen.rms_db(x)
    if min(head, tail) < mid - 12:
        faults.append(f"the level dips at the seam: {tail:.1f} dB before, {head:.1f} dB after, {mid:.1f} dB overall")
    return faults


def table_assets(name):
    """AssetName column of a shipped data table."""
    out = []
    with open(os.path.join(ROOT, "Assets", "Res", "DataTables", name + ".txt"), encoding="utf-8") as f:
        header = None
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if line.startswith("#"):
                if any(c.startswith("AssetName") for c in cols):
                    header = [c.split(" ")[0] for c in cols]
                continue
            if header and len(cols) > header.index("AssetName"):
                out.append(cols[header.index("AssetName")])
    return out


class SeamCheck(unittest.TestCase):
    """The seam check itself: it passes a true loop and catches the usual ways a loop breaks."""

    def test_fixtures(self):
        n = RATE * 2
        t = np.arange(n) / RATE
        periodic = np.sin(2 * np.pi * 441 * t)          # 882 whole cycles: joins seamlessly
        cut = np.sin(2 * np.pi * 440.3 * t)             # stops part-way through a cycle
        faded = periodic * np.clip((n - 1 - np.arange(n)) / (0.6 * RATE), 0, 1)  # fades out before the end
        gap = np.concatenate([periodic[: n - 300], np.zeros(300)])               # a gap before the start
        cases = [("periodic", periodic, False), ("cut", cut, True), ("faded", faded, True), ("gap", gap, True)]
        for name, sig, broken in cases:
            with self.subTest(name):
                self.assertEqual(bool(seam_faults(np.stack([sig, sig]))), broken, seam_faults(np.stack([sig, sig])))


class Music(unittest.TestCase):
    def test_every_table_row_is_a_seamless_stereo_loop_of_a_minute_or_more(self):
        names = sorted(set(table_assets("Music")))
        self.assertTrue({"bgm_title", "bgm_main", "bgm_game", "bgm_finale", "bgm_tense"} <= set(names), names)
        for name in names:
            with self.subTest(name):
                self.assertIn(name, sfxgen.SONGS, "the table names a song the generator does not make")
                rate, ch, x = sfxgen.read_wav(sfxgen.music_path(ROOT, name))
                self.assertEqual((rate, ch), (44100, 2))
                self.assertEqual(x.shape[1], sfxgen.loop_samples(sfxgen.SONGS[name]), "the loop is not exactly its bars long")
                self.assertGreaterEqual(x.shape[1] / rate, 60.0)
                self.assertEqual(seam_faults(x), [])
                self.assertLess(float(np.max(np.abs(x))), 0.99, "clips")
                # both ears carry something of their own
                self.assertLess(float(np.corrcoef(x[0], x[1])[0, 1]), 0.995)

    def test_same_script_same_bytes(self):
        ui = sfxgen.ui("ui_confirm")
        self.assertTrue(np.array_equal(ui, sfxgen.ui("ui_confirm")))
        song = dict(bpm=120, sections=[dict(chords=["C", "Am"], melody=sfxgen.mel("E5:2 G5:2 A5:4"))],
                    bass=[(0, 0)], drums=dict(hat=(0.5,)), name="probe")
        a = sfxgen.render_song(song)
        sfxgen.bell.cache_clear()
        self.assertTrue(np.array_equal(a, sfxgen.render_song(song)))
        self.assertEqual(a.shape[1], 4 * RATE)


class UISounds(unittest.TestCase):
    def test_all_equally_loud_and_under_the_music(self):
        names = table_assets("UISound")
        self.assertEqual(len(names), 9)
        loud = {}
        for name in names:
            rate, ch, x = sfxgen.read_wav(sfxgen.ui_path(ROOT, name))
            self.assertEqual(rate, 44100, name)
            self.assertLess(float(np.max(np.abs(x))), 0.99, name)
            self.assertLess(max(abs(x[0, 0]), abs(x[0, -1])), 0.01, f"{name} starts or ends with a click")
            loud[name] = sfxgen.loudness_db(x)
        spread = max(loud.values()) - min(loud.values())
        self.assertLessEqual(spread, 3.0, loud)
        music = min(sfxgen.loudness_db(sfxgen.read_wav(sfxgen.music_path(ROOT, n))[2]) for n in set(table_assets("Music")))
        self.assertLess(max(loud.values()), music, f"UI {loud} over the quietest music {music:.1f} dB")


def report():
    print(f"{'file':<16} {'rate':>6} {'ch':>2} {'seconds':>8} {'peak dB':>8} {'RMS dB':>7} {'K-RMS dB':>8}  seam")
    for kind, names, path in (("music", sorted(set(table_assets("Music"))), sfxgen.music_path),
                              ("ui", table_assets("UISound"), sfxgen.ui_path)):
        for name in names:
            rate, ch, x = sfxgen.read_wav(path(ROOT, name))
            peak = 20 * math.log10(float(np.max(np.abs(x))) + 1e-12)
            seam = ("ok" if not seam_faults(x) else "; ".join(seam_faults(x))) if kind == "music" else ""
            print(f"{name:<16} {rate:>6} {ch:>2} {x.shape[1] / rate:>8.2f} {peak:>8.1f} {sfxgen.rms_db(x):>7.1f} "
                  f"{sfxgen.loudness_db(x, rate):>8.1f}  {seam}")


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--root" in args:
        i = args.index("--root")
        ROOT = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if np is None:
        print("sound checks need numpy (Debian: python3-numpy)", file=sys.stderr)
        sys.exit(1)
    if "--report" in args:
        report()
        sys.exit(0)
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)
