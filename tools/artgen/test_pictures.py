#!/usr/bin/env python3
"""The manifests and Assets/Res/Img agree (run by ctest as picture_assets; standard library only).

Every listed picture is there at the size its kind promises, none is over the repository's
limit for one picture, and no picture is left over from a line that is gone.

    python3 test_pictures.py [--root DIR]     # DIR holds tools/ and Assets/ (default: the repository)
"""
import os
import struct
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MAX_BYTES = 300_000
SIZES = {"background": (1080, 1920), "portrait": (600, 1000), "head": (256, 256), "photo": (720, 960)}
# kind "other" by name
OTHER_SIZES = {"sweet_": (128, 128), "bubble_": (128, 128), "icon_": (128, 128), "cell_bg": (128, 128),
               "logo": (1000, 560), "bg_": (1080, 1920), "photo_": (720, 960)}


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def manifest(root):
    rows = {}
    for name in ("pictures.tsv", "extra.tsv"):
        with open(os.path.join(root, "tools", "artgen", name), encoding="utf-8") as fh:
            for ln in fh:
                ln = ln.rstrip("\r\n")
                if ln.strip() and not ln.startswith("#"):
                    cols = ln.split("\t")
                    rows.setdefault(cols[0].strip(), cols[1].strip() if len(cols) > 1 else "other")
    return rows


def expected_size(name, kind):
    if name == "black":
        return (16, 16)
    if kind in SIZES:
        return SIZES[kind]
    for prefix, size in OTHER_SIZES.items():
        if name.startswith(prefix):
            return size
    return None


def faults(root):
    img = os.path.join(root, "Assets", "Res", "Img")
    rows = manifest(root)
    out = []
    for name, kind in sorted(rows.items()):
        p = os.path.join(img, name + ".png")
        if not os.path.isfile(p):
            out.append(f"{name}: listed but no {os.path.relpath(p, root)} (run tools/artgen/generate --only {name})")
            continue
        want = expected_size(name, kind)
        got = png_size(p)
        if want and got != want:
            out.append(f"{name}: {got[0]}x{got[1]}, a {kind} is {want[0]}x{want[1]}")
        if os.path.getsize(p) > MAX_BYTES:
            out.append(f"{name}: {os.path.getsize(p)} bytes, over {MAX_BYTES}")
    for fn in sorted(os.listdir(img)):
        if fn.endswith(".png") and fn[:-4] not in rows:
            out.append(f"{fn}: in Assets/Res/Img but in no manifest")
    return out


class Pictures(unittest.TestCase):
    def test_shipped_pictures_match_the_manifests(self):
        self.assertEqual(faults(ROOT), [])

    def test_catches_a_missing_a_wrong_sized_an_oversized_and_a_stray_picture(self):
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "tools", "artgen"))
            os.makedirs(os.path.join(tmp, "Assets", "Res", "Img"))
            with open(os.path.join(tmp, "tools", "artgen", "pictures.tsv"), "w", encoding="utf-8") as fh:
                fh.write("bg_a\tbackground\t背景\npor_b_smile\tportrait\t立绘\nhead_c\thead\t头像\nbg_d\tbackground\t背景\n")
            with open(os.path.join(tmp, "tools", "artgen", "extra.tsv"), "w", encoding="utf-8") as fh:
                fh.write("# pieces\nicon_e\tother\t图标\n")

            def png(name, w, h, pad=0):
                ihdr = b"IHDR" + struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
                with open(os.path.join(tmp, "Assets", "Res", "Img", name + ".png"), "wb") as fh:
                    fh.write(b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + ihdr + b"\0" * (4 + pad))

            png("bg_a", 1080, 1920)
            png("por_b_smile", 600, 1000)
            png("head_c", 300, 300)                      # wrong size
            png("icon_e", 128, 128, pad=MAX_BYTES)       # too big
            png("bg_old", 1080, 1920)                    # left over
            found = faults(tmp)
        self.assertEqual(len(found), 4, found)
        for needle in ("head_c: 300x300", "bg_d: listed", "icon_e: ", "bg_old.png: in Assets"):
            self.assertTrue(any(needle in f for f in found), (needle, found))


if __name__ == "__main__":
    args = sys.argv[1:]
    if "--root" in args:
        i = args.index("--root")
        ROOT = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    unittest.main(argv=[sys.argv[0]] + args, verbosity=2)
