"""Reads the picture manifests and writes every picture as SVG, then PNG.

    python3 -m artgen.main [--only NAME ...] [--svg-only]

Paths are relative to the repository root (found from this file).
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import replace

from . import items, palette as P
from .cast import OVERRIDES, find
from .character import EXPRESSIONS, POSES, draw_figure, draw_robot, expression_for, pose_for
from .photos import photo
from .scenery import vignette
from .scenes import SCENE_WORDS, SCENES, scene_for
from . import places
from .svg import Doc, circle, group, rect

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "artgen")
OUT = os.path.join(ROOT, "Assets", "Res", "Img")
BUILD = os.path.join(ROOT, "build", "artgen")

# the later scenes replace or add to the first ones, for backgrounds and album photos alike
SCENES.update(places.SCENES)
SCENE_WORDS[:0] = places.SCENE_WORDS

SIZES = {"background": (1080, 1920), "portrait": (600, 1000), "head": (256, 256), "photo": (720, 960)}


def read_manifest(p):
    rows = []
    if not os.path.exists(p):
        return rows
    with open(p, encoding="utf-8") as fh:
        for ln in fh:
            ln = ln.rstrip("\n").rstrip("\r")
            if not ln.strip() or ln.startswith("#"):
                continue
            cols = ln.split("\t")
            if len(cols) < 2:
                print(f"artgen: skipping malformed manifest line: {ln!r}", file=sys.stderr)
                continue
            rows.append((cols[0].strip(), cols[1].strip(), cols[2].strip() if len(cols) > 2 else ""))
    return rows


def rng_for(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


# ---- builders: each returns (Doc) ------------------------------------------------

def build_background(name, desc):
    if name == "black":
        d = Doc(16, 16, prefix="k")
        d.add(rect(0, 0, 16, 16, "#000000"))
        return d
    d = Doc(1080, 1920, prefix="b")
    key = name[3:] if name.startswith("bg_") else name
    fn = SCENES.get(key)
    if fn is None:
        scene = scene_for(key.replace("_", " ")) or scene_for(desc) or "corridor"
        fn = SCENES[scene]
    rng = rng_for(name)
    for s in fn(d, rng):
        d.add(s)
    # a scene named for another time of day gets a tint over it
    text_ = (name + " " + desc).lower()
    if fn not in (SCENES.get("library_night"), SCENES.get("dorm_night"), SCENES.get("forest_night"),
                  SCENES.get("clocktower_night"), SCENES.get("festival_night"), SCENES.get("stage")) \
            and fn not in places.SCENES.values():  # the later scenes paint their own hour
        if any(w in text_ for w in ("night", "夜")):
            d.add(rect(0, 0, 1080, 1920, "#1E1A50", opacity=0.5))
        elif any(w in text_ for w in ("sunset", "dusk", "黄昏", "傍晚", "夕阳")) and fn is not SCENES.get("lake_sunset"):
            d.add(rect(0, 0, 1080, 1920, "#F08A6A", opacity=0.18))
    return d


def _person(name, desc):
    key, entry = find(name, desc)
    ov = OVERRIDES.get(name)
    if ov:
        ex, pose = ov
    else:
        tail = name.split("_")[-1]
        ex = tail if tail in EXPRESSIONS else expression_for(tail + " " + desc)
        pose = None
    if pose is None:
        pose = pose_for(desc)
        if pose == "down":
            pose = entry.get("pose", "down")
    return key, entry, EXPRESSIONS.get(ex, EXPRESSIONS["normal"]), pose


def build_portrait(name, desc):
    d = Doc(600, 1000, prefix="p")
    key, entry, expr, pose = _person(name, desc)
    if entry.get("robot"):
        happy = any(w in (name + desc) for w in ("happy", "开心", "欢呼", "^^"))
        d.add(draw_robot(d, "happy" if happy else "normal"))
    else:
        # half-body: the figure is drawn larger and cut at the thighs, so the face reads at phone size
        s = HALF_BODY_SCALE
        d.add(group(draw_figure(d, entry["look"], expr, pose),
                    transform=f"translate({300 - 300 * s:.1f},{28 - 30 * s:.1f}) scale({s})"))
    return d


HALF_BODY_SCALE = 1.55


def build_head(name, desc):
    d = Doc(256, 256, prefix="h")
    key, entry, expr, pose = _person(name, desc)
    theme = entry.get("theme", P.LILAC)
    bg = d.rad([(0, P.lighten(theme, 0.6)), (0.7, theme), (1, P.darken(theme, 0.15))], 0.5, 0.4, 0.7)
    clip = d.clip(circle(128, 128, 120, "#000"))
    d.add(circle(128, 128, 124, P.GOLD))
    inner = [rect(0, 0, 256, 256, bg)]
    if entry.get("robot"):
        inner.append(group(draw_robot(d, "normal"), transform="translate(28,6) scale(0.34)"))
    else:
        look = replace(entry["look"], scale=1.0)
        s = 0.6
        inner.append(group(draw_figure(d, look, expr, "down"),
                           transform=f"translate({128 - 300 * s:.2f},{128 - 268 * s:.2f}) scale({s})"))
    d.add(group(inner, clip_path=clip))
    d.add(circle(128, 128, 120, "none", stroke="#FFFFFF", stroke_width=5))
    d.add(circle(128, 128, 124, "none", stroke=P.GOLD_DEEP, stroke_width=3))
    return d


def build_photo(name, desc):
    d = Doc(720, 960, prefix="f")
    for s in photo(d, rng_for(name), name, desc):
        d.add(s)
    return d


def build_other(name, desc):
    rng = rng_for(name)
    if name.startswith("sweet_"):
        d = Doc(128, 128, prefix="s")
        rest = name[6:]
        if rest == "rainbow":
            parts = items.sweet_rainbow(d)
        elif rest == "barrier":
            parts = items.sweet_barrier(d)
        else:
            colour, _, stripe = rest.partition("_")
            parts = items.sweet(d, colour, stripe or None)
        for p in parts:
            d.add(p)
        return d
    if name.startswith("bubble_"):
        d = Doc(128, 128, prefix="u")
        c = name[7:]
        for p in (items.bubble_colorful(d) if c == "colorful" else items.bubble(d, c)):
            d.add(p)
        return d
    if name == "cell_bg":
        d = Doc(128, 128, prefix="c")
        for p in items.cell_bg(d):
            d.add(p)
        return d
    if name.startswith("icon_"):
        d = Doc(128, 128, prefix="i")
        for p in items.icon(d, name[5:]):
            d.add(p)
        return d
    if name == "logo":
        d = Doc(1000, 560, prefix="l")
        for p in items.logo(d):
            d.add(p)
        return d
    if name == "photo_locked":
        d = Doc(720, 960, prefix="q")
        for p in items.locked_photo(d):
            d.add(p)
        return d
    if name == "robot":
        d = Doc(600, 1000, prefix="r")
        d.add(draw_robot(d, "normal"))
        return d
    if name.startswith("bg_"):
        return build_background(name, desc)
    raise KeyError(f"no drawing for other picture {name!r}")


BUILDERS = {"background": build_background, "portrait": build_portrait, "head": build_head, "photo": build_photo,
            "other": build_other}


MAX_BYTES = 300_000  # one picture in the repository


def quantise_available():
    return shutil.which("pngquant") is not None


def convert(name, svg_path, png_out, quant):
    tmp = os.path.join(BUILD, "png", name + ".png")
    subprocess.run(["rsvg-convert", "-o", tmp, svg_path], check=True)
    if quant:
        # palette images keep the repository small; --strip keeps the bytes the same between runs
        r = subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-95",
                            "--output", png_out, tmp])
        if r.returncode not in (0, 99):
            r.check_returncode()
        if r.returncode == 99:
            shutil.copyfile(tmp, png_out)
        elif os.path.getsize(png_out) > MAX_BYTES:
            # busy scenes: half the dithering keeps them under the size limit with no visible banding
            subprocess.run(["pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-95", "--floyd=0.5",
                            "--output", png_out, tmp], check=True)
    else:
        shutil.copyfile(tmp, png_out)
    return name


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--only", nargs="*", help="names to (re)draw")
    ap.add_argument("--svg-only", action="store_true")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args(argv)
    rows = read_manifest(os.path.join(TOOL, "pictures.tsv")) + read_manifest(os.path.join(TOOL, "extra.tsv"))
    seen = {}
    for name, kind, desc in rows:
        if name in seen:
            print(f"artgen: {name} listed twice; the first line counts", file=sys.stderr)
            continue
        seen[name] = (kind, desc)
    os.makedirs(os.path.join(BUILD, "svg"), exist_ok=True)
    os.makedirs(os.path.join(BUILD, "png"), exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    todo = []
    failed = []
    for name, (kind, desc) in seen.items():
        if a.only and name not in a.only:
            continue
        fn = BUILDERS.get(kind)
        if fn is None:
            print(f"artgen: {name}: unknown kind {kind!r}, drawn as other", file=sys.stderr)
            fn = build_other
        try:
            doc = fn(name, desc)
        except Exception as e:  # one bad line must not stop the rest
            print(f"artgen: {name}: {e}", file=sys.stderr)
            failed.append(name)
            continue
        sp = os.path.join(BUILD, "svg", name + ".svg")
        with open(sp, "w", encoding="utf-8") as fh:
            fh.write(doc.render())
        todo.append((name, sp, os.path.join(OUT, name + ".png")))
    if not a.svg_only:
        quant = quantise_available()
        if not quant:
            print("artgen: pngquant not found, writing full-colour PNGs", file=sys.stderr)
        with ThreadPoolExecutor(max_workers=a.jobs) as ex:
            for n in ex.map(lambda t: convert(t[0], t[1], t[2], quant), todo):
                pass
        if not a.only:
            for fn_ in sorted(os.listdir(OUT)):
                if fn_.endswith(".png") and fn_[:-4] not in seen:
                    os.remove(os.path.join(OUT, fn_))
                    print(f"artgen: removed {fn_}, no longer in a manifest")
    print(f"artgen: {len(todo)} pictures written" + (f", {len(failed)} failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
