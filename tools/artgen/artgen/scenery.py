"""Reusable scenery pieces (skies, windows, shelves, trees, lights) in scene coordinates."""
import math

from . import palette as P
from .svg import circle, ellipse, f, group, heart_path, path, poly, rect, sparkle, star_points


def sky(d, kind, x=0, y=0, w=1080, h=1920):
    top, mid, bot = P.SKIES[kind]
    g = d.lin([(0, top), (0.55, mid), (1, bot)], 0, 0, 0, 1)
    return rect(x, y, w, h, g)


def stars(d, rng, n, x0, y0, x1, y1, big=6):
    out = []
    for i in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.choice((1.2, 1.6, 2.0, 2.6, 3.2))
        out.append(circle(x, y, r, "#FFFFFF", opacity=round(rng.uniform(0.45, 1.0), 2)))
    for i in range(big):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        out.append(sparkle(x, y, rng.uniform(10, 22), "#FFF6D8", opacity=0.9))
    return "".join(out)


def milky_way(d, x0, y0, x1, y1, rng):
    g = d.lin([(0, "#B9A7E6", 0), (0.5, "#E8D8FF", 0.35), (1, "#B9A7E6", 0)], 0, 0, 1, 0.2)
    out = [path(f"M{x0},{y0} Q{(x0 + x1) / 2},{(y0 + y1) / 2 - 200} {x1},{y1} L{x1},{y1 + 160} "
                f"Q{(x0 + x1) / 2},{(y0 + y1) / 2 - 40} {x0},{y0 + 160} Z", fill=g, filter=d.blur(30))]
    for i in range(160):
        t = rng.random()
        x = x0 + (x1 - x0) * t
        yb = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * ((y0 + y1) / 2 - 120) + t * t * y1
        y = yb + rng.gauss(70, 45)
        out.append(circle(x, y, rng.choice((1, 1.4, 1.8)), "#FFFFFF", opacity=round(rng.uniform(0.4, 0.9), 2)))
    return "".join(out)


def moon(d, x, y, r, crescent=True):
    out = [circle(x, y, r * 2.6, "#FFF3C8", opacity=0.18, filter=d.blur(r * 0.8))]
    if crescent:
        m = d.mask(rect(0, 0, 4000, 4000, "#fff") + circle(x + r * 0.45, y - r * 0.3, r * 0.9, "#000"),
                   0, 0, 4000, 4000)
        out.append(circle(x, y, r, "#FFF4D0", mask=m))
    else:
        out.append(circle(x, y, r, "#FFF4D0"))
        out.append(circle(x - r * 0.3, y + r * 0.2, r * 0.18, "#F0E2B8", opacity=0.6))
        out.append(circle(x + r * 0.25, y - r * 0.3, r * 0.12, "#F0E2B8", opacity=0.6))
    return "".join(out)


def cloud(x, y, s, colour="#FFFFFF", opacity=0.85):
    parts = [ellipse(x, y, 120 * s, 44 * s, colour), circle(x - 50 * s, y - 20 * s, 50 * s, colour),
             circle(x + 20 * s, y - 40 * s, 64 * s, colour), circle(x + 80 * s, y - 10 * s, 44 * s, colour)]
    return group(parts, opacity=opacity)


def petals(rng, n, x0, y0, x1, y1, colour="#F9C3D3"):
    out = []
    for i in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        a = rng.uniform(0, 360)
        s = rng.uniform(0.6, 1.4)
        out.append(path(f"M{f(x)},{f(y)} q{f(8 * s)},{f(-10 * s)} {f(16 * s)},0 q{f(-8 * s)},{f(10 * s)} {f(-16 * s)},0 Z",
                        fill=colour, opacity=round(rng.uniform(0.6, 0.95), 2),
                        transform=f"rotate({f(a)} {f(x)} {f(y)})"))
    return "".join(out)


def sakura_tree(d, rng, x, y, s, flip=False):
    """Trunk base at (x, y)."""
    k = -1 if flip else 1
    trunk = d.lin([(0, "#8A5A48"), (1, "#5E3A30")], 0, 0, 1, 0)
    out = [path(f"M{f(x - 30 * s)},{f(y)} C{f(x - 20 * s)},{f(y - 200 * s)} {f(x + k * 10 * s)},{f(y - 360 * s)} "
                f"{f(x + k * 80 * s)},{f(y - 520 * s)} L{f(x + k * 110 * s)},{f(y - 500 * s)} "
                f"C{f(x + k * 40 * s)},{f(y - 340 * s)} {f(x + 30 * s)},{f(y - 200 * s)} {f(x + 34 * s)},{f(y)} Z", fill=trunk),
           path(f"M{f(x)},{f(y - 300 * s)} Q{f(x - k * 100 * s)},{f(y - 420 * s)} {f(x - k * 180 * s)},{f(y - 460 * s)}",
                stroke="#6E4638", stroke_width=f(18 * s), stroke_linecap="round")]
    blossom = [("#F7B7CB", 1.0), ("#FAD0DC", 0.95), ("#F29BB5", 0.9)]
    for i in range(26):
        cx = x + k * rng.uniform(-220, 260) * s
        cy = y - rng.uniform(380, 760) * s
        r = rng.uniform(70, 130) * s
        c, o = blossom[i % 3]
        out.append(circle(cx, cy, r, c, opacity=o))
    for i in range(40):
        cx = x + k * rng.uniform(-240, 280) * s
        cy = y - rng.uniform(360, 780) * s
        out.append(circle(cx, cy, rng.uniform(6, 12) * s, "#FFFFFF", opacity=0.7))
    return "".join(out)


def round_tree(d, rng, x, y, s, colour="#6FBF7A"):
    g = d.rad([(0, P.lighten(colour, 0.25)), (1, P.darken(colour, 0.25))], 0.4, 0.35, 0.7)
    out = [rect(x - 16 * s, y - 160 * s, 32 * s, 160 * s, "#7A5238", rx=10 * s)]
    for dx, dy, r in ((0, -260, 130), (-90, -200, 90), (90, -200, 95), (-40, -340, 90), (50, -330, 95)):
        out.append(circle(x + dx * s, y + dy * s, r * s, g))
    return "".join(out)


def arch_window(d, x, y, w, h, inner, frame="#E8DCC8", frame_dark="#B8A488", panes=True):
    """Gothic/round arch window. `inner` is SVG content drawn in the glass (scene coords)."""
    r = w / 2
    shape = f"M{f(x)},{f(y + h)} L{f(x)},{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x + w)},{f(y + r)} L{f(x + w)},{f(y + h)} Z"
    clip = d.clip(path(shape, fill="#000"))
    out = [path(shape, fill="#CFE6FA"), group(inner, clip_path=clip)]
    if panes:
        out.append(path(f"M{f(x + w / 2)},{f(y)} L{f(x + w / 2)},{f(y + h)} M{f(x)},{f(y + h * 0.55)} L{f(x + w)},{f(y + h * 0.55)}",
                        stroke=frame, stroke_width=10))
    out.append(path(shape, stroke=frame_dark, stroke_width=26))
    out.append(path(shape, stroke=frame, stroke_width=16))
    out.append(rect(x - 26, y + h - 4, w + 52, 26, frame, rx=6, stroke=frame_dark, stroke_width=4))
    return "".join(out)


def rect_window(d, x, y, w, h, inner, frame="#F2E6D4", frame_dark="#B89C7C", cross=True):
    clip = d.clip(rect(x, y, w, h, "#000"))
    out = [rect(x, y, w, h, "#CFE6FA"), group(inner, clip_path=clip)]
    if cross:
        out.append(path(f"M{f(x + w / 2)},{f(y)} L{f(x + w / 2)},{f(y + h)} M{f(x)},{f(y + h / 2)} L{f(x + w)},{f(y + h / 2)}",
                        stroke=frame, stroke_width=12))
    out.append(rect(x, y, w, h, "none", stroke=frame_dark, stroke_width=28))
    out.append(rect(x, y, w, h, "none", stroke=frame, stroke_width=18))
    out.append(rect(x - 24, y + h, w + 48, 24, frame, rx=6, stroke=frame_dark, stroke_width=4))
    return "".join(out)


BOOK_COLOURS = ["#B84E74", "#6B4FA0", "#3E6FB0", "#3E8A6A", "#C9943B", "#A0503A", "#5A4A8A", "#D08A50",
                "#4A5A8A", "#8A3A5A", "#7A8A3A", "#2E6A7A"]


def bookshelf(d, rng, x, y, w, h, rows=6, wood="#7A4E36", dim=0.0):
    out = [rect(x, y, w, h, P.darken(wood, 0.25)),
           rect(x + 14, y + 14, w - 28, h - 28, P.darken(wood, 0.45))]
    rh = (h - 28) / rows
    for r in range(rows):
        yy = y + 14 + r * rh
        bx = x + 20
        while bx < x + w - 40:
            bw = rng.uniform(16, 34)
            bh = rh - rng.uniform(14, 34)
            c = rng.choice(BOOK_COLOURS)
            if dim:
                c = P.mix(c, "#1E1A40", dim)
            if rng.random() < 0.12:
                # a leaning book
                out.append(rect(bx, yy + rh - bh - 8, bw, bh, c, rx=3,
                                transform=f"rotate(12 {f(bx)} {f(yy + rh - 8)})"))
                bx += bw + 18
                continue
            out.append(rect(bx, yy + rh - bh - 8, bw, bh, c, rx=3))
            out.append(rect(bx + 3, yy + rh - bh + 6, bw - 6, 5, P.GOLD, opacity=0.7))
            bx += bw + rng.uniform(1, 4)
        out.append(rect(x + 8, yy + rh - 10, w - 16, 16, wood))
    out.append(rect(x, y, w, 30, P.lighten(wood, 0.1)))
    return "".join(out)


def glow(d, x, y, r, colour, opacity=0.6):
    g = d.rad([(0, colour, opacity), (1, colour, 0)])
    return circle(x, y, r, g)


def magic_circle(d, cx, cy, r, colour, squash=1.0, opacity=0.9, width=6):
    parts = [circle(0, 0, r, "none", stroke=colour, stroke_width=width),
             circle(0, 0, r * 0.86, "none", stroke=colour, stroke_width=width * 0.6),
             circle(0, 0, r * 0.5, "none", stroke=colour, stroke_width=width * 0.6),
             poly(star_points(0, 0, r * 0.84, r * 0.32, 6, -90), "none", stroke=colour, stroke_width=width * 0.6),
             poly(star_points(0, 0, r * 0.5, r * 0.5 * math.cos(math.pi / 5) * 0.75, 5, -90), "none", stroke=colour,
                  stroke_width=width * 0.5)]
    for i in range(24):
        a = math.radians(i * 15)
        parts.append(path(f"M{f(math.cos(a) * r * 0.88)},{f(math.sin(a) * r * 0.88)} L{f(math.cos(a) * r * 0.98)},{f(math.sin(a) * r * 0.98)}",
                          stroke=colour, stroke_width=width * 0.6))
    for i in range(6):
        a = math.radians(i * 60 - 90)
        parts.append(circle(math.cos(a) * r * 0.93, math.sin(a) * r * 0.93, r * 0.035, colour))
    g = group(parts, opacity=opacity)
    return group(g, transform=f"translate({f(cx)},{f(cy)}) scale(1,{f(squash)})")


def lantern(x, y, s, colour="#F27A5A"):
    out = [path(f"M{f(x)},{f(y - 40 * s)} L{f(x)},{f(y - 60 * s)}", stroke="#5A3A2A", stroke_width=3),
           ellipse(x, y, 30 * s, 38 * s, colour), ellipse(x, y, 30 * s, 38 * s, "#FFE6A0", opacity=0.35),
           rect(x - 16 * s, y - 42 * s, 32 * s, 8 * s, "#3A2A2A"), rect(x - 16 * s, y + 34 * s, 32 * s, 8 * s, "#3A2A2A")]
    for k in (-14, 0, 14):
        out.append(path(f"M{f(x + k * s)},{f(y - 34 * s)} Q{f(x + k * 1.6 * s)},{f(y)} {f(x + k * s)},{f(y + 34 * s)}",
                        stroke=P.darken(colour, 0.3), stroke_width=1.5, opacity=0.7))
    return "".join(out)


def vignette(d, w=1080, h=1920, strength=0.35, colour="#1E1433"):
    g = d.rad([(0, colour, 0), (0.65, colour, 0), (1, colour, strength)], 0.5, 0.45, 0.75)
    return rect(0, 0, w, h, g)


def floor_boards(d, y0, y1, vx, colour, w=1080, n=14, line=None):
    g = d.lin([(0, P.darken(colour, 0.1)), (1, P.lighten(colour, 0.08))], 0, 0, 0, 1)
    out = [rect(0, y0, w, y1 - y0, g)]
    line = line or P.darken(colour, 0.25)
    for i in range(n + 1):
        xb = -w * 0.6 + i * (w * 2.2 / n)
        xt = vx + (xb - vx) * 0.18
        out.append(path(f"M{f(xt)},{y0} L{f(xb)},{y1}", stroke=line, stroke_width=3, opacity=0.6))
    k = 0
    y = y0
    step = 16
    while y < y1:
        out.append(path(f"M0,{f(y)} L{w},{f(y)}", stroke=line, stroke_width=2, opacity=0.35))
        step *= 1.35
        y += step
        k += 1
    return "".join(out)


def checker_floor(d, y0, y1, vx, c1, c2, w=1080, n=12):
    out = [rect(0, y0, w, y1 - y0, c1)]
    rows = []
    y = y0
    step = 18
    while y < y1:
        rows.append((y, min(y1, y + step)))
        y += step
        step *= 1.3
    for ri, (ya, yb) in enumerate(rows):
        for i in range(-n, 2 * n):
            if (i + ri) % 2:
                continue
            def X(xb, yy):
                t = (yy - y0) / (y1 - y0)
                xt = vx + (xb - vx) * 0.15
                return xt + (xb - xt) * t
            xa0 = -w + i * (3 * w / (2 * n))
            xa1 = xa0 + 3 * w / (2 * n)
            out.append(poly([(X(xa0, ya), ya), (X(xa1, ya), ya), (X(xa1, yb), yb), (X(xa0, yb), yb)], c2))
    return "".join(out)


def silhouette_towers(d, y, colour, w=1080, lit=None, rng=None):
    """Academy skyline with spires; y = base line."""
    out = []
    parts = [(60, 260, 70), (170, 180, 110), (300, 360, 80), (420, 220, 150), (560, 420, 90),
             (680, 250, 130), (820, 330, 80), (930, 200, 120)]
    for x, h, wd in parts:
        out.append(rect(x, y - h, wd, h + 400, colour))
        out.append(poly([(x - 10, y - h), (x + wd / 2, y - h - wd * 1.1), (x + wd + 10, y - h)], colour))
        if lit and rng:
            for k in range(3):
                wx = x + rng.uniform(14, wd - 24)
                wy = y - h + rng.uniform(40, h - 20)
                out.append(rect(wx, wy, 12, 18, lit, rx=5, opacity=0.9))
    out.append(rect(0, y, w, 600, colour))
    return "".join(out)


def person_silhouette(x, y, s, colour, hair=None):
    """A simple background student, seen from afar."""
    hair = hair or P.darken(colour, 0.2)
    return (ellipse(x, y - 150 * s, 34 * s, 38 * s, "#F6D6C6", opacity=0.9)
            + path(f"M{f(x - 36 * s)},{f(y - 150 * s)} Q{f(x)},{f(y - 210 * s)} {f(x + 36 * s)},{f(y - 150 * s)} "
                   f"L{f(x + 30 * s)},{f(y - 168 * s)} Q{f(x)},{f(y - 190 * s)} {f(x - 30 * s)},{f(y - 168 * s)} Z", fill=hair)
            + path(f"M{f(x - 50 * s)},{f(y)} L{f(x - 42 * s)},{f(y - 90 * s)} Q{f(x)},{f(y - 116 * s)} {f(x + 42 * s)},{f(y - 90 * s)} "
                   f"L{f(x + 50 * s)},{f(y)} Z", fill=colour))


def candy_float(d, x, y, s, colour_key):
    c, hi, dk = P.CANDY[colour_key]
    return (ellipse(x, y, 34 * s, 30 * s, c, stroke=dk, stroke_width=3)
            + poly([(x - 32 * s, y), (x - 58 * s, y - 18 * s), (x - 58 * s, y + 18 * s)], c, stroke=dk, stroke_width=3)
            + poly([(x + 32 * s, y), (x + 58 * s, y - 18 * s), (x + 58 * s, y + 18 * s)], c, stroke=dk, stroke_width=3)
            + ellipse(x - 10 * s, y - 10 * s, 10 * s, 6 * s, "#FFFFFF", opacity=0.7))


def bubble_float(d, x, y, r, colour_key):
    c, hi, dk = P.CANDY[colour_key]
    g = d.rad([(0, "#FFFFFF", 0.9), (0.35, hi, 0.7), (1, c, 0.85)], 0.35, 0.3, 0.7)
    return circle(x, y, r, g, stroke=dk, stroke_width=2, stroke_opacity=0.5) + ellipse(x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.16, "#FFFFFF", opacity=0.8)


def heart(x, y, s, fill, **kw):
    return path(heart_path(x, y, s), fill=fill, **kw)
