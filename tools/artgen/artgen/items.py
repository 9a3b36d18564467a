"""Mini-game pieces, menu icons and the title logo."""
import math

from . import palette as P
from .character import draw_robot
from .svg import circle, ellipse, f, group, heart_path, path, poly, rect, sparkle, star_points, text

S = 128
COLOURS = ["red", "orange", "yellow", "green", "blue", "purple", "pink"]

# Each sweet colour has its own shape, so colour-blind players can tell them apart.
SWEET_SHAPE = {"red": "bonbon", "orange": "square", "yellow": "star", "green": "drop", "blue": "gem",
               "purple": "swirl", "pink": "heart"}


def _shape_path(kind):
    c = 64
    if kind == "bonbon":
        return (f"M30,64 A34,34 0 1 1 98,64 A34,34 0 1 1 30,64 Z")
    if kind == "square":
        return "M30,22 L98,22 Q108,22 108,32 L108,96 Q108,106 98,106 L30,106 Q20,106 20,96 L20,32 Q20,22 30,22 Z"
    if kind == "star":
        pts = star_points(c, 68, 50, 24)
        return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"
    if kind == "drop":
        return "M64,14 C84,44 104,62 104,82 C104,104 86,116 64,116 C42,116 24,104 24,82 C24,62 44,44 64,14 Z"
    if kind == "gem":
        return "M40,24 L88,24 L112,52 L64,112 L16,52 Z"
    if kind == "swirl":
        return "M18,64 A46,46 0 1 1 110,64 A46,46 0 1 1 18,64 Z"
    if kind == "heart":
        return heart_path(64, 70, 104)
    if kind == "ball":
        return "M20,64 A44,44 0 1 1 108,64 A44,44 0 1 1 20,64 Z"
    raise KeyError(kind)


def _face(x=64, y=72, ink="#5A2A3A"):
    return (circle(x - 13, y - 4, 4.5, ink) + circle(x + 13, y - 4, 4.5, ink)
            + circle(x - 14.5, y - 5.5, 1.6, "#FFFFFF") + circle(x + 11.5, y - 5.5, 1.6, "#FFFFFF")
            + path(f"M{x - 6},{y + 5} Q{x},{y + 11} {x + 6},{y + 5}", stroke=ink, stroke_width=3, stroke_linecap="round")
            + ellipse(x - 24, y + 6, 7, 4, "#FF8FA8", opacity=0.6) + ellipse(x + 24, y + 6, 7, 4, "#FF8FA8", opacity=0.6))


def sweet(d, colour, stripe=None):
    base, hi, dk = P.CANDY[colour]
    kind = SWEET_SHAPE[colour]
    shp = _shape_path(kind)
    g = d.rad([(0, hi), (0.55, base), (1, dk)], 0.38, 0.32, 0.75)
    o = [path(shp, fill="#3A2E4F", opacity=0.18, transform="translate(3,6)")]
    if kind == "bonbon":
        for sx in (-1, 1):
            x0 = 64 + sx * 30
            o.append(path(f"M{x0},64 L{x0 + sx * 30},40 Q{x0 + sx * 36},64 {x0 + sx * 30},88 Z", fill=base,
                          stroke=dk, stroke_width=4, stroke_linejoin="round"))
            o.append(path(f"M{x0 + sx * 12},56 L{x0 + sx * 24},50 M{x0 + sx * 12},72 L{x0 + sx * 24},78", stroke=hi,
                          stroke_width=3, stroke_linecap="round"))
    o.append(path(shp, fill=g, stroke=dk, stroke_width=4, stroke_linejoin="round"))
    clip = d.clip(path(shp, fill="#000"))
    deco = []
    if kind == "swirl":
        dd = "M64,64"
        for i in range(1, 40):
            a = i * 0.42
            r = i * 1.1
            dd += f" L{f(64 + r * math.cos(a))},{f(64 + r * math.sin(a))}"
        deco.append(path(dd, stroke=hi, stroke_width=7, stroke_linecap="round", opacity=0.8))
    if kind == "square":
        for (x, y) in ((36, 36), (92, 40), (40, 94), (94, 90), (64, 30)):
            deco.append(rect(x - 3, y - 3, 6, 6, "#FFFFFF", opacity=0.7, rx=1))
    if kind == "gem":
        deco.append(path("M16,52 L112,52 M40,24 L52,52 L64,112 M88,24 L76,52 L64,112 M52,52 L64,24 L76,52",
                         stroke=hi, stroke_width=2.5, opacity=0.7))
    if stripe == "row":
        for y in (44, 64, 84):
            deco.append(rect(0, y - 5, 128, 10, "#FFFFFF", opacity=0.85))
    elif stripe == "col":
        for x in (44, 64, 84):
            deco.append(rect(x - 5, 0, 10, 128, "#FFFFFF", opacity=0.85))
    deco.append(ellipse(46, 40, 16, 9, "#FFFFFF", opacity=0.75, transform="rotate(-30 46 40)"))
    o.append(group(deco, clip_path=clip))
    if kind not in ("swirl",):
        o.append(_face(64, 74 if kind != "star" else 76, P.darken(dk, 0.4)))
    else:
        o.append(_face(64, 70, P.darken(dk, 0.4)))
    if stripe:
        o.append(path(shp, fill="none", stroke=P.GOLD, stroke_width=3, stroke_dasharray="8 6"))
    return o


def sweet_rainbow(d):
    shp = _shape_path("ball")
    clip = d.clip(path(shp, fill="#000"))
    o = [path(shp, fill="#3A2E4F", opacity=0.18, transform="translate(3,6)")]
    cols = [P.CANDY[c][0] for c in COLOURS]
    segs = []
    for i, c in enumerate(cols):
        a0 = math.radians(i * 360 / 7 - 90)
        a1 = math.radians((i + 1) * 360 / 7 - 90)
        segs.append(path(f"M64,64 L{f(64 + 80 * math.cos(a0))},{f(64 + 80 * math.sin(a0))} "
                         f"L{f(64 + 80 * math.cos(a1))},{f(64 + 80 * math.sin(a1))} Z", fill=c))
    segs.append(rect(0, 0, 128, 128, d.rad([(0, "#FFFFFF", 0.7), (0.6, "#FFFFFF", 0), (1, "#3A2E4F", 0.25)], 0.4, 0.35, 0.7)))
    o.append(group(segs, clip_path=clip))
    o.append(path(shp, fill="none", stroke="#6A3A9E", stroke_width=4))
    o.append(circle(64, 64, 20, "#FFFFFF", stroke="#6A3A9E", stroke_width=3))
    o.append(poly(star_points(64, 65, 14, 6), P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))
    o.append(ellipse(44, 40, 14, 8, "#FFFFFF", opacity=0.8, transform="rotate(-30 44 40)"))
    return o


def sweet_barrier(d):
    o = [rect(16, 18, 100, 100, "#3A2E4F", rx=16, opacity=0.18)]
    g = d.lin([(0, "#9A6A48"), (1, "#5E3A26")], 0, 0, 0, 1)
    o.append(rect(12, 12, 104, 104, g, rx=16, stroke="#3E2416", stroke_width=4))
    for k in (46, 82):
        o.append(path(f"M{k},16 L{k},112 M16,{k} L112,{k}", stroke="#3E2416", stroke_width=4))
    for (x, y) in ((30, 30), (64, 30), (98, 30), (30, 64), (64, 64), (98, 64), (30, 98), (64, 98), (98, 98)):
        o.append(rect(x - 10, y - 10, 20, 8, "#B88A62", rx=3, opacity=0.8))
    o.append(path("M20,20 L44,20", stroke="#D8AA82", stroke_width=4, stroke_linecap="round"))
    return o


def cell_bg(d):
    g = d.lin([(0, "#FFFFFF", 0.55), (1, "#E4DAF7", 0.55)], 0, 0, 0, 1)
    return [rect(4, 4, 120, 120, g, rx=20, stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.8),
            rect(10, 10, 108, 108, "none", rx=16, stroke="#B9A7E6", stroke_width=2, stroke_opacity=0.6)]


BUBBLE_MARK = {"red": "heart", "orange": "sun", "yellow": "star", "green": "leaf", "blue": "drop", "purple": "moon",
               "pink": "flower"}


def _mark(kind, x, y, r, fill):
    if kind == "heart":
        return path(heart_path(x, y, r * 2), fill=fill)
    if kind == "star":
        return poly(star_points(x, y, r, r * 0.45), fill)
    if kind == "sun":
        o = circle(x, y, r * 0.55, fill)
        for i in range(8):
            a = math.radians(i * 45)
            o += path(f"M{f(x + math.cos(a) * r * 0.75)},{f(y + math.sin(a) * r * 0.75)} L{f(x + math.cos(a) * r)},{f(y + math.sin(a) * r)}",
                      stroke=fill, stroke_width=4, stroke_linecap="round")
        return o
    if kind == "leaf":
        return path(f"M{f(x - r)},{f(y + r * 0.6)} Q{f(x - r)},{f(y - r)} {f(x + r)},{f(y - r)} Q{f(x + r)},{f(y + r * 0.6)} {f(x - r)},{f(y + r * 0.6)} Z", fill=fill)
    if kind == "drop":
        return path(f"M{f(x)},{f(y - r)} C{f(x + r * 0.6)},{f(y - r * 0.2)} {f(x + r * 0.8)},{f(y + r * 0.2)} {f(x + r * 0.8)},{f(y + r * 0.4)} "
                    f"A{f(r * 0.8)},{f(r * 0.8)} 0 0 1 {f(x - r * 0.8)},{f(y + r * 0.4)} C{f(x - r * 0.8)},{f(y + r * 0.2)} {f(x - r * 0.6)},{f(y - r * 0.2)} {f(x)},{f(y - r)} Z", fill=fill)
    if kind == "moon":
        top, bot = (x + r * 0.3, y - r), (x + r * 0.3, y + r)
        return path(f"M{f(top[0])},{f(top[1])} A{f(r)},{f(r)} 0 1 0 {f(bot[0])},{f(bot[1])} "
                    f"A{f(r * 1.25)},{f(r * 1.25)} 0 0 1 {f(top[0])},{f(top[1])} Z", fill=fill)
    if kind == "flower":
        o = ""
        for i in range(5):
            a = math.radians(i * 72 - 90)
            o += circle(x + math.cos(a) * r * 0.5, y + math.sin(a) * r * 0.5, r * 0.42, fill)
        return o
    return ""


def bubble(d, colour):
    base, hi, dk = P.CANDY[colour]
    g = d.rad([(0, "#FFFFFF"), (0.25, hi), (0.75, base), (1, dk)], 0.36, 0.32, 0.72)
    return [circle(66, 70, 56, "#3A2E4F", opacity=0.15),
            circle(64, 64, 56, g, stroke=dk, stroke_width=4),
            _mark(BUBBLE_MARK[colour], 64, 70, 24 if colour == "purple" else 20, "#FFFFFF"),
            ellipse(44, 38, 18, 11, "#FFFFFF", opacity=0.85, transform="rotate(-35 44 38)"),
            circle(88, 94, 6, "#FFFFFF", opacity=0.5)]


def bubble_colorful(d):
    clip = d.clip(circle(64, 64, 56, "#000"))
    cols = [P.CANDY[c][0] for c in ("red", "orange", "yellow", "green", "blue", "purple")]
    segs = []
    for i, c in enumerate(cols):
        a0 = math.radians(i * 60 - 90)
        a1 = math.radians((i + 1) * 60 - 90)
        segs.append(path(f"M64,64 L{f(64 + 90 * math.cos(a0))},{f(64 + 90 * math.sin(a0))} L{f(64 + 90 * math.cos(a1))},{f(64 + 90 * math.sin(a1))} Z",
                         fill=c))
    segs.append(circle(64, 64, 56, d.rad([(0, "#FFFFFF", 0.85), (0.5, "#FFFFFF", 0.1), (1, "#3A2E4F", 0.3)], 0.36, 0.32, 0.72)))
    return [circle(66, 70, 56, "#3A2E4F", opacity=0.15), group(segs, clip_path=clip),
            circle(64, 64, 56, "none", stroke="#6A3A9E", stroke_width=4),
            poly(star_points(64, 68, 22, 10), "#FFFFFF"),
            ellipse(44, 38, 18, 11, "#FFFFFF", opacity=0.85, transform="rotate(-35 44 38)")]


# ---- icons: a round badge with a white glyph -------------------------------------

ICON_COLOURS = {"status": ("#F29BB5", "#B84E74"), "roles": ("#F7A8C0", "#C8507A"), "diary": ("#B9A7E6", "#6B4FA0"),
                "story": ("#F6CF7A", "#C9943B"), "minigame": ("#9ED9C7", "#3E9A7A"), "settings": ("#A8C8F0", "#4A6AB0"),
                "robot": ("#C8D0F0", "#6A6A9A"), "heart": ("#F29BB5", "#B84E74"), "close": ("#E8A0B0", "#B84E74"),
                "pause": ("#B9A7E6", "#6B4FA0"), "play": ("#9ED9C7", "#3E9A7A"), "prev": ("#B9A7E6", "#6B4FA0"),
                "next": ("#B9A7E6", "#6B4FA0")}


def _badge(d, key):
    a, b = ICON_COLOURS[key]
    g = d.lin([(0, P.lighten(a, 0.2)), (1, b)], 0, 0, 0, 1)
    return [circle(64, 68, 58, "#3A2E4F", opacity=0.2),
            circle(64, 64, 58, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=3),
            circle(64, 64, 50, g),
            path("M26,50 Q64,10 102,50", stroke="#FFFFFF", stroke_width=6, opacity=0.35, stroke_linecap="round")]


def icon(d, key):
    W_ = "#FFFFFF"
    ln = ICON_COLOURS.get(key, ("#000", "#6B4FA0"))[1]
    sw = dict(stroke=P.darken(ln, 0.3), stroke_width=3, stroke_linejoin="round")
    if key == "lock":
        g = d.lin([(0, P.lighten(P.GOLD, 0.3)), (1, P.GOLD_DEEP)], 0, 0, 0, 1)
        return [circle(64, 64, 58, "#2B2350", opacity=0.55),
                path("M42,58 L42,44 A22,22 0 0 1 86,44 L86,58", stroke="#8A8AA8", stroke_width=12, stroke_linecap="round"),
                path("M42,58 L42,44 A22,22 0 0 1 86,44 L86,58", stroke="#D8DCEC", stroke_width=7, stroke_linecap="round"),
                rect(30, 56, 68, 52, g, rx=12, stroke="#7A5A1A", stroke_width=3),
                circle(64, 76, 8, "#5A3A1A"), rect(61, 78, 6, 16, "#5A3A1A", rx=3),
                path("M38,64 L90,64", stroke="#FFFFFF", stroke_width=3, opacity=0.5)]
    o = _badge(d, key)
    if key == "status":
        o.append(path("M40,92 L78,54", stroke=W_, stroke_width=9, stroke_linecap="round"))
        o.append(path("M40,92 L78,54", stroke=P.darken(ln, 0.3), stroke_width=2, opacity=0.4))
        o.append(poly(star_points(84, 46, 22, 10), P.lighten(P.GOLD, 0.2), **sw))
        o.append(sparkle(44, 44, 9, W_))
        o.append(sparkle(92, 86, 7, W_))
    elif key == "roles":
        o.append(circle(64, 50, 18, W_, **sw))
        o.append(path("M30,100 Q30,72 64,72 Q98,72 98,100 Z", fill=W_, **sw))
        o.append(path(heart_path(90, 40, 26), fill=P.ROSE, stroke=W_, stroke_width=3))
    elif key == "diary":
        o.append(rect(36, 30, 56, 70, W_, rx=6, **sw))
        o.append(rect(36, 30, 12, 70, P.lighten(ln, 0.5), rx=4))
        o.append(path(heart_path(68, 58, 24), fill=P.ROSE))
        o.append(path("M80,28 L80,52 L86,46 L92,52 L92,28", fill=P.ROSE, stroke=P.ROSE_DEEP, stroke_width=2))
        o.append(path("M54,82 L82,82", stroke=P.lighten(ln, 0.3), stroke_width=4, stroke_linecap="round"))
    elif key == "story":
        o.append(path("M30,40 Q64,30 98,40 L98,92 Q64,82 30,92 Z", fill=W_, **sw))
        o.append(path("M64,34 L64,88", stroke=P.lighten(ln, 0.3), stroke_width=3))
        o.append(poly(star_points(64, 60, 16, 7), P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))
        o.append(path("M40,52 L56,50 M40,64 L56,62 M72,50 L88,52 M72,62 L88,64", stroke=P.lighten(ln, 0.4), stroke_width=3))
    elif key == "minigame":
        # the two games: a bubble and a star sweet
        bc, bh, bd = P.CANDY["blue"]
        o.append(circle(80, 50, 24, d.rad([(0, "#FFFFFF"), (0.4, bh), (1, bc)], 0.35, 0.3, 0.7), stroke=W_, stroke_width=4))
        o.append(ellipse(72, 42, 7, 4, W_, opacity=0.9))
        yc, yh, yd = P.CANDY["yellow"]
        o.append(poly(star_points(52, 80, 30, 14), yc, stroke=W_, stroke_width=4, stroke_linejoin="round"))
        o.append(circle(46, 80, 2.5, P.darken(yd, 0.4)))
        o.append(circle(58, 80, 2.5, P.darken(yd, 0.4)))
        o.append(path("M48,87 Q52,91 56,87", stroke=P.darken(yd, 0.4), stroke_width=2, stroke_linecap="round"))
    elif key == "settings":
        teeth = ""
        for i in range(8):
            a = math.radians(i * 45)
            teeth += rect(58, 22, 12, 20, W_, rx=3, transform=f"rotate({i * 45} 64 64)")
        o.append(group(teeth))
        o.append(circle(64, 64, 28, W_, **sw))
        o.append(circle(64, 64, 11, P.lighten(ln, 0.3)))
    elif key == "robot":
        o.append(group(draw_robot(d, "normal"), transform="translate(22,10) scale(0.14)"))
    elif key == "heart":
        o.append(path(heart_path(64, 66, 64), fill=W_, **sw))
        o.append(path(heart_path(64, 66, 40), fill=P.ROSE))
    elif key == "close":
        o.append(path("M44,44 L84,84 M84,44 L44,84", stroke=W_, stroke_width=12, stroke_linecap="round"))
    elif key == "pause":
        o.append(rect(44, 40, 14, 48, W_, rx=5))
        o.append(rect(70, 40, 14, 48, W_, rx=5))
    elif key == "play":
        o.append(path("M50,38 L90,64 L50,90 Z", fill=W_, stroke=W_, stroke_width=6, stroke_linejoin="round"))
    elif key == "prev":
        o.append(path("M74,38 L46,64 L74,90", stroke=W_, stroke_width=12, stroke_linecap="round", stroke_linejoin="round"))
    elif key == "next":
        o.append(path("M54,38 L82,64 L54,90", stroke=W_, stroke_width=12, stroke_linecap="round", stroke_linejoin="round"))
    return o


def logo(d):
    """The title art, 1000 x 560, transparent."""
    g = d.lin([(0, "#FFB3CC"), (0.45, P.ROSE), (1, P.ROYAL)], 0, 0, 0, 1)
    o = [ellipse(500, 300, 470, 200, "#FFFFFF", opacity=0.25, filter=d.blur(30))]
    # a magic circle behind the words
    from .scenery import magic_circle
    o.append(magic_circle(d, 500, 270, 230, "#F2C46D", 1.0, 0.55, 5))
    # the words
    font = dict(family="WenQuanYi Micro Hei", weight="bold")
    words = "心之魔法"
    for i, ch in enumerate(words):
        x = 170 + i * 220
        y = 350 + (-18 if i % 2 else 10)
        size = 210 if i in (0, 3) else 180
        o.append(text(x, y + 10, ch, size, "#2B2350", stroke="#2B2350", stroke_width=24, stroke_linejoin="round", **font))
        o.append(text(x, y, ch, size, "#FFFFFF", stroke="#FFFFFF", stroke_width=11, stroke_linejoin="round", **font))
        o.append(text(x, y, ch, size, g, stroke=P.ROSE_DEEP, stroke_width=1.5, stroke_linejoin="round", **font))
    o.append(path(heart_path(176, 120, 70), fill=P.ROSE, stroke="#FFFFFF", stroke_width=6))
    o.append(path("M740,80 Q860,40 920,140", stroke=P.GOLD, stroke_width=8, stroke_linecap="round"))
    o.append(poly(star_points(740, 80, 34, 14), P.GOLD, stroke="#FFFFFF", stroke_width=4))
    for x, y, r in ((90, 260, 22), (930, 300, 26), (620, 80, 16), (300, 470, 14), (820, 470, 18)):
        o.append(sparkle(x, y, r, P.GOLD))
    # the ribbon with the English name
    o.append(path("M280,440 L720,440 L700,470 L720,500 L280,500 L300,470 Z", fill=P.ROYAL, stroke="#FFFFFF", stroke_width=4))
    o.append(text(500, 484, "HEART  SPELL", 34, "#FFFFFF", family="DejaVu Sans", weight="bold", letter_spacing="6"))
    return o


def locked_photo(d, w=720, h=960):
    """What the album shows for a photo not yet earned: the photo's own cream frame around a
    frosted night pane, a gold padlock in the middle and a few stars, so it reads as "to come"."""
    rng_stars = [(90, 140, 3), (610, 180, 2.4), (150, 760, 2.2), (560, 820, 3), (640, 520, 2), (80, 470, 2.4),
                 (300, 110, 1.8), (470, 880, 1.8), (380, 230, 2.2), (230, 640, 1.6)]
    pane = d.lin([(0, P.INDIGO), (0.6, P.ROYAL), (1, P.NIGHT)], 0, 0, 0.3, 1)
    o = [rect(0, 0, w, h, "#FFF7EA"), rect(24, 24, w - 48, h - 48, pane, rx=18)]
    o.append(rect(24, 24, w - 48, h - 48, d.rad([(0, "#FFFFFF", 0.18), (1, "#FFFFFF", 0)], 0.5, 0.42, 0.6), rx=18))
    # a soft lattice, like frosted glass
    for k in range(1, 8):
        o.append(path(f"M24,{24 + k * 114} L{w - 24},{24 + k * 114 - 200}", stroke="#FFFFFF", stroke_width=2, opacity=0.07))
    for x, y, r in rng_stars:
        o.append(circle(x, y, r, "#FFFFFF", opacity=0.75))
    for x, y, r in ((140, 300, 16), (590, 690, 20), (600, 330, 12), (130, 850, 12)):
        o.append(sparkle(x, y, r, "#FFF2C0", opacity=0.85))
    # the padlock, with a faint heart behind it; high in the pane, as the album writes its hint across the middle
    cx, cy = w / 2, 215
    o.append(circle(cx, cy, 210, d.rad([(0, P.GOLD, 0.35), (1, P.GOLD, 0)])))
    o.append(path(heart_path(cx, cy - 10, 300), fill="#FFFFFF", opacity=0.08))
    shackle = f"M{f(cx - 70)},{f(cy - 10)} L{f(cx - 70)},{f(cy - 70)} A70,70 0 0 1 {f(cx + 70)},{f(cy - 70)} L{f(cx + 70)},{f(cy - 10)}"
    o.append(path(shackle, stroke="#6E5F86", stroke_width=34, stroke_linecap="round"))
    o.append(path(shackle, stroke="#E4DAF7", stroke_width=20, stroke_linecap="round"))
    body = d.lin([(0, P.lighten(P.GOLD, 0.35)), (0.55, P.GOLD), (1, P.GOLD_DEEP)], 0, 0, 0, 1)
    o.append(rect(cx - 110, cy - 20, 220, 170, body, rx=34, stroke="#7A5A1A", stroke_width=6))
    o.append(path(f"M{f(cx - 90)},{f(cy + 6)} L{f(cx + 90)},{f(cy + 6)}", stroke="#FFFFFF", stroke_width=6, opacity=0.5,
                  stroke_linecap="round"))
    o.append(path(heart_path(cx, cy + 60, 60), fill=P.ROSE, stroke="#7A5A1A", stroke_width=4))
    o.append(rect(cx - 6, cy + 84, 12, 34, "#7A5A1A", rx=6))
    for k, x in enumerate((w / 2 - 90, w / 2, w / 2 + 90)):
        o.append(poly(star_points(x, 760 - (k % 2) * 16, 22 if k % 2 else 16, 9 if k % 2 else 7), P.GOLD, opacity=0.85))
    # the same finish as every photo: cream border, gold line, a star in the corner
    o.append(rect(9, 9, w - 18, h - 18, "none", rx=24, stroke="#FFF7EA", stroke_width=18))
    o.append(rect(0, 0, w, h, "none", stroke="#FFF7EA", stroke_width=24))
    o.append(rect(18, 18, w - 36, h - 36, "none", rx=18, stroke=P.GOLD, stroke_width=3, opacity=0.8))
    o.append(sparkle(w - 54, 54, 18, P.GOLD))
    return o
