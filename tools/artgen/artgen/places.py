"""Later scenes: the night forest of the climax, the crowded scenes with real faces, and the places
of the later volumes and the finale.  Same rules as scenes.py: 1080 x 1920, point of interest
between y = 200 and y = 1250, the lower third lies under the dialogue box.
"""
import math
import zlib

from . import palette as P
from .character import EXPRESSIONS, Look, draw_figure
from .scenery import (arch_window, bookshelf, cloud, glow, lantern, magic_circle, milky_way, moon, petals,
                      rect_window, silhouette_towers, sky, stars, vignette)
from .svg import circle, ellipse, f, group, heart_path, path, poly, rect, sparkle, star_points

W, H = 1080, 1920

# ---- people in the background ---------------------------------------------------

_HAIR = ["#8A5A3A", "#3A3050", "#C86A4A", "#E8C87A", "#6A8AC8", "#A870B8", "#4A7A5A", "#2A2A3A", "#D89A6A"]
_STYLES = ["bob", "ponytail", "long", "twintails", "tied", "braid", "wavy"]
_MOODS = ["smile", "happy", "normal", "gentle", "laugh", "smile"]


def student(d, x, y, s, seed, mood=None, pose="down", cape=None, shadow=False):
    """A schoolmate with a face, from the same figure maker as the heroines; (x, y) = where the
    drawing's bottom edge stands, s = scale of the 600 x 1000 figure box."""
    h = zlib.crc32(f"student{seed}".encode())
    style = _STYLES[h % len(_STYLES)]
    man = style == "tied" or (h >> 3) % 5 == 0
    hair = _HAIR[(h >> 6) % len(_HAIR)]
    look = Look(f"s{seed}", build="man" if man else "girl", hair_style="tied" if man else style, hair=hair,
                eyes=P.darken(hair, 0.15), outfit="#F6F2FA",
                accent=[P.ROSE, "#5A8FE0", "#4CB07A", "#F0A040"][(h >> 9) % 4],
                cape=cape or [P.ROYAL, "#3F68B0", "#5A4A8A"][(h >> 11) % 3],
                skirt=["#4A3F7A", "#2E4C8C", "#3A3260"][(h >> 13) % 3],
                accessory="none" if man else ["ribbon", "clip", "flower", "none", "bow"][(h >> 15) % 5])
    expr = EXPRESSIONS[mood or _MOODS[(h >> 17) % len(_MOODS)]]
    fig = draw_figure(d, look, expr, pose)
    # a soft shadow at the feet keeps them standing on open ground
    under = ellipse(x, y - 16 * s, 120 * s, 24 * s, "#2B2350", opacity=0.22) if shadow else ""
    return under + group(fig, transform=f"translate({f(x - 300 * s)},{f(y - 1000 * s)}) scale({f(s)})")


# ---- the night forest -------------------------------------------------------------

def _tree(d, rng, x, base, w, top, bark, light=None, branches=3):
    """A tall old trunk with root flares and a few bare branches; light = moonlit edge colour."""
    lean = rng.uniform(-0.06, 0.06) * (base - top)
    xt = x + lean
    o = [path(f"M{f(x - w * 1.2)},{f(base)} Q{f(x - w * 0.55)},{f(base - w * 0.6)} {f(x - w / 2)},{f(base - w * 1.6)} "
              f"C{f(x - w * 0.45)},{f((base + top) / 2)} {f(xt - w * 0.38)},{f(top + 300)} {f(xt - w * 0.3)},{f(top)} "
              f"L{f(xt + w * 0.3)},{f(top)} C{f(xt + w * 0.38)},{f(top + 300)} {f(x + w * 0.45)},{f((base + top) / 2)} "
              f"{f(x + w / 2)},{f(base - w * 1.6)} Q{f(x + w * 0.55)},{f(base - w * 0.6)} {f(x + w * 1.3)},{f(base)} Z", fill=bark)]
    # bark lines
    for k in range(3):
        bx = x + (k - 1) * w * 0.22
        o.append(path(f"M{f(bx)},{f(base - w)} C{f(bx + w * 0.06)},{f((base + top) / 2)} {f(bx - w * 0.04)},{f(top + 400)} {f(bx + lean * 0.7)},{f(top + 120)}",
                      stroke=P.darken(bark, 0.35), stroke_width=f(max(2, w * 0.05)), opacity=0.6))
    if light:
        o.append(path(f"M{f(x + w * 0.42)},{f(base - w * 1.6)} C{f(x + w * 0.4)},{f((base + top) / 2)} {f(xt + w * 0.3)},{f(top + 300)} {f(xt + w * 0.26)},{f(top)}",
                      stroke=light, stroke_width=f(max(3, w * 0.12)), opacity=0.55, stroke_linecap="round"))
    for b in range(branches):
        by = top + 80 + b * rng.uniform(140, 260)
        side = 1 if (b + int(x)) % 2 else -1
        bx = x + lean * (base - by) / max(1, base - top) * 0 + (xt - x) * (1 - (by - top) / max(1, base - top))
        ex, ey = bx + side * rng.uniform(160, 300) * (w / 100 + 0.6), by - rng.uniform(80, 200)
        o.append(path(f"M{f(bx)},{f(by + 30)} Q{f((bx + ex) / 2)},{f(by - 10)} {f(ex)},{f(ey)}", stroke=bark,
                      stroke_width=f(max(4, w * 0.16)), stroke_linecap="round"))
        o.append(path(f"M{f((bx + ex) / 2)},{f(by - 5)} q{f(side * 40)},{f(-70)} {f(side * 90)},{f(-90)}", stroke=bark,
                      stroke_width=f(max(3, w * 0.08)), stroke_linecap="round"))
    return "".join(o)


def _canopy(d, rng, y, colour, n, r0, r1, opacity=1.0):
    """A ragged ceiling of leaves across the top."""
    o = []
    for i in range(n):
        x = -60 + (W + 120) * (i + rng.uniform(-0.3, 0.3)) / max(1, n - 1)
        r = rng.uniform(r0, r1)
        o.append(circle(x, y + rng.uniform(-r * 0.5, r * 0.3), r, colour))
    o.append(rect(0, 0, W, y, colour))
    return "".join(o) if opacity >= 1 else f'<g opacity="{f(opacity)}">{"".join(o)}</g>'


def forest_night(d, rng, moonlit=False):
    o = [rect(0, 0, W, H, d.lin([(0, "#0E1430"), (0.45, "#1C2A4E"), (0.75, "#22304E"), (1, "#10162A")], 0, 0, 0, 1))]
    # a patch of sky through a gap in the leaves, with the moon
    o.append(glow(d, 560, 500, 480, "#A8C0F0", 0.55))
    o.append(stars(d, rng, 40, 240, 330, 900, 820, 3))
    o.append(moon(d, 590, 500, 62, crescent=not moonlit))
    # far trees, pale in the mist
    far = "#33456A"
    for i in range(11):
        x = -30 + i * 110 + rng.uniform(-30, 30)
        o.append(_tree(d, rng, x, 1180, rng.uniform(30, 44), rng.uniform(380, 520), far, branches=i % 2))
    o.append(_canopy(d, rng, 250, "#1A2646", 9, 120, 190))
    o.append(rect(0, 860, W, 500, d.lin([(0, "#7A90C0", 0), (0.5, "#8AA0CC", 0.35), (1, "#7A90C0", 0)], 0, 0, 0, 1)))
    # middle trees
    mid = "#1E2A48"
    for x in (80, 300, 760, 990):
        o.append(_tree(d, rng, x + rng.uniform(-20, 20), 1330, rng.uniform(50, 70), rng.uniform(150, 260), mid,
                       light="#6A84B8", branches=3))
    # a path winding away between them
    o.append(path("M380,1920 C420,1650 600,1560 540,1390 C510,1310 560,1260 590,1210 L640,1210 C620,1270 600,1320 640,1400 "
                  "C720,1580 700,1700 760,1920 Z", fill="#34405E", opacity=0.9))
    # ground, ferns and grass
    o.append(path("M0,1300 Q300,1250 540,1290 Q800,1330 1080,1280 L1080,1920 L0,1920 Z", fill="#141D34"))
    o.append(path("M400,1920 C440,1680 600,1570 560,1420 C545,1360 580,1310 600,1290 L620,1290 C610,1330 600,1370 625,1440 "
                  "C690,1600 690,1720 740,1920 Z", fill="#2A3552"))
    for i in range(70):
        x = rng.uniform(0, W)
        y = rng.uniform(1330, 1920)
        s = 0.5 + (y - 1300) / 620
        if 420 + (y - 1300) * 0.05 < x < 720 - (y - 1300) * 0.05:
            continue
        for k in range(5):
            a = math.radians(-150 + k * 30 + rng.uniform(-8, 8))
            o.append(path(f"M{f(x)},{f(y)} q{f(math.cos(a) * 30 * s)},{f(math.sin(a) * 50 * s)} {f(math.cos(a) * 60 * s)},{f(math.sin(a) * 40 * s)}",
                          stroke="#22345A" if k % 2 else "#2C4268", stroke_width=f(4 * s + 1), stroke_linecap="round"))
    # the near trunks framing the view
    o.append(_tree(d, rng, -30, 1990, 190, -40, "#0A0F20", light="#4A6090", branches=2))
    o.append(_tree(d, rng, 1110, 1990, 210, -40, "#0A0F20", light="#4A6090", branches=2))
    o.append(_canopy(d, rng, 90, "#0A0F20", 7, 90, 150))
    # low mist lying on the path
    o.append(ellipse(560, 1330, 620, 70, "#B8C8F0", opacity=0.16, filter=d.blur(30)))
    o.append(ellipse(300, 1520, 520, 60, "#B8C8F0", opacity=0.1, filter=d.blur(30)))
    # two lights watching from far down the path
    o.append(glow(d, 612, 1150, 70, "#FFE070", 0.55))
    o.append(ellipse(596, 1150, 7, 4, "#FFF4B0"))
    o.append(ellipse(628, 1150, 7, 4, "#FFF4B0"))
    # fireflies
    for i in range(34):
        x, y = rng.uniform(40, 1040), rng.uniform(560, 1800)
        o.append(glow(d, x, y, rng.uniform(16, 30), "#D8FF9A", 0.6))
        o.append(circle(x, y, rng.uniform(2, 3.5), "#F4FFD0"))
    o.append(vignette(d, strength=0.55, colour="#05081A"))
    return o


# ---- crowded scenes, now with faces -------------------------------------------------

def cafeteria(d, rng):
    from .scenes import cafeteria as room
    # schoolmates between the counter and the long tables, facing us, a few chatting
    crowd = [student(d, x, y, s, int(x), mood, pose)
             for x, y, s, mood, pose in ((150, 1420, 0.36, "happy", "wave"), (360, 1400, 0.33, "smile", "hold"),
                                         (730, 1400, 0.33, "laugh", "down"), (940, 1420, 0.36, "smile", "chest"))]
    return room(d, rng, crowd)


def festival_night(d, rng):
    from .scenes import festival_night as square
    # the crowd in the lantern light: faces turned to the fireworks and to each other
    crowd = [student(d, x, y, s, 100 + i, mood, pose)
             for i, (x, y, s, mood, pose) in enumerate(((90, 1600, 0.42, "happy", "cheer"), (280, 1560, 0.38, "smile", "down"),
                                                        (460, 1580, 0.4, "laugh", "wave"), (650, 1560, 0.38, "gentle", "hold"),
                                                        (830, 1585, 0.4, "happy", "cheer"), (1010, 1600, 0.42, "smile", "down")))]
    crowd.append(rect(0, 1100, W, 820, d.lin([(0, "#FFB070", 0), (0.45, "#FFB070", 0.14), (1, "#2B2350", 0.4)], 0, 0, 0, 1)))
    return square(d, rng, crowd)


# ---- new places ------------------------------------------------------------------

def rooftop_dawn(d, rng):
    o = [rect(0, 0, W, 1250, d.lin([(0, "#2E2E6E"), (0.35, "#7A5AA8"), (0.65, "#F29BB5"), (0.9, "#FFD09A"), (1, "#FFE8C0")], 0, 0, 0, 1))]
    o.append(stars(d, rng, 40, 0, 0, W, 360, 3))
    o.append(glow(d, 600, 720, 560, "#FFE6A8", 0.9))
    o.append(circle(600, 720, 100, "#FFF2C8"))
    for x, y, s in ((180, 520, 1.2), (860, 640, 0.9), (420, 760, 0.8)):
        o.append(cloud(x, y, s, "#FFD0D8", 0.55))
    o.append(silhouette_towers(d, 1120, "#5A3E7A", lit="#FFD88A", rng=rng))
    o.append(rect(0, 1120, W, 140, "#4A3468"))
    # the roof: tiles, a water tank, the stair door
    o.append(rect(0, 1250, W, 670, d.lin([(0, "#C8B8C8"), (1, "#8A7A98")], 0, 0, 0, 1)))
    for i in range(1, 12):
        y = 1250 + 670 * (i / 12) ** 1.5
        o.append(path(f"M0,{f(y)} L{W},{f(y)}", stroke="#7A6A88", stroke_width=2, opacity=0.6))
    for k in range(-6, 8):
        o.append(path(f"M{540 + k * 40},1250 L{540 + k * 260},1920", stroke="#7A6A88", stroke_width=2, opacity=0.5))
    o.append(rect(780, 880, 260, 380, "#B8A8C0", stroke="#5A4A6A", stroke_width=5))
    o.append(rect(760, 860, 300, 40, "#8A7A98", stroke="#5A4A6A", stroke_width=4))
    o.append(rect(850, 1020, 110, 240, "#6A5A80", rx=6, stroke="#3A2E50", stroke_width=4))
    o.append(circle(940, 1140, 8, P.GOLD))
    o.append(ellipse(140, 1010, 110, 36, "#9A8AB0", stroke="#4A3A60", stroke_width=4))
    o.append(rect(30, 1010, 220, 170, "#A898B8", stroke="#4A3A60", stroke_width=4))
    o.append(ellipse(140, 1180, 110, 36, "#8A7A98", stroke="#4A3A60", stroke_width=4))
    for x in (50, 230):
        o.append(rect(x, 1180, 14, 90, "#5A4A6A"))
    # railing along the edge, lit from behind
    o.append(rect(0, 1150, W, 14, "#F6E6D8"))
    o.append(rect(0, 1230, W, 10, "#F6E6D8", opacity=0.8))
    for x in range(12, W, 54):
        o.append(rect(x, 1150, 8, 110, "#E8D6D0"))
    o.append(poly([(560, 1250), (720, 1250), (1080, 1920), (200, 1920)], "#FFE0B0", opacity=0.18))
    for i in range(6):
        x, y = 200 + i * 130, 560 + (i % 3) * 50
        o.append(path(f"M{x},{y} q12,-12 24,0 q12,-12 24,0", stroke="#3A2A50", stroke_width=4, stroke_linecap="round"))
    o.append(petals(rng, 24, 0, 900, W, 1700))
    o.append(vignette(d, strength=0.2))
    return o


def infirmary(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#E6F4EF"), (1, "#C8E2DA")], 0, 0, 0, 1))]
    o.append(rect(0, 940, W, 520, "#D6ECE4"))
    o.append(rect(0, 930, W, 14, "#7CC4AE"))
    # a tall window with the afternoon sun
    inner = sky(d, "day", 200, 200, 320, 620) + cloud(360, 370, 0.7)
    o.append(arch_window(d, 200, 200, 320, 620, inner, frame="#FFFFFF", frame_dark="#8AAAA0"))
    o.append(path("M200,820 L80,1500 L700,1500 L520,820 Z", fill="#FFF8D8", opacity=0.3))
    # medicine cabinet with potions
    o.append(rect(660, 280, 300, 620, "#FFFFFF", rx=10, stroke="#6A9A90", stroke_width=6))
    for j in range(4):
        y = 340 + j * 150
        o.append(rect(676, y + 100, 268, 10, "#A8CCC2"))
        for k in range(4):
            c = rng.choice(("#F29BB5", "#9CCBF0", "#9ED9C7", "#F2C46D", "#B9A7E6"))
            x = 690 + k * 66
            h = rng.uniform(50, 90)
            o.append(rect(x, y + 100 - h, 36, h, c, rx=8, stroke=P.darken(c, 0.3), stroke_width=3, opacity=0.9))
            o.append(rect(x + 10, y + 90 - h, 16, 14, "#C8A880", rx=3))
    o.append(path("M810,250 l0,-60 M780,220 l60,0", stroke="#E26D98", stroke_width=16, stroke_linecap="round"))
    # two beds with curtains
    for bx, flip in ((40, 1), (560, -1)):
        o.append(rect(bx, 1080, 440, 180, "#FFFFFF", rx=20, stroke="#9AB8B0", stroke_width=5))
        o.append(rect(bx, 1160, 440, 120, "#CFEDE4", rx=16, stroke="#8AB0A8", stroke_width=4))
        o.append(ellipse(bx + (90 if flip > 0 else 350), 1120, 80, 34, "#F6FBFF", stroke="#B8D0D0", stroke_width=3))
        o.append(rect(bx + 10, 1280, 24, 180, "#B8C8C8"))
        o.append(rect(bx + 406, 1280, 24, 180, "#B8C8C8"))
    # curtain rails over the beds, the curtains drawn back to the walls
    o.append(rect(20, 1000, W - 40, 10, "#B8D0D0", rx=5))
    for x0, sx in ((20, 1), (W - 20, -1)):
        o.append(path(f"M{x0},1008 L{x0 + sx * 90},1008 Q{x0 + sx * 60},1200 {x0 + sx * 100},1440 L{x0},1440 Z",
                      fill="#BFE6D8", stroke="#8AB8A8", stroke_width=4))
        for k in range(2):
            o.append(path(f"M{x0 + sx * (30 + k * 30)},1012 Q{x0 + sx * (22 + k * 26)},1200 {x0 + sx * (34 + k * 32)},1436",
                          stroke="#9ACDBC", stroke_width=4))
    # floor and a little table with herbs
    o.append(rect(0, 1460, W, 460, "#D8E8E4"))
    for i in range(8):
        o.append(path(f"M{i * 150 - 100},1920 L{540 + (i - 3.5) * 40},1460", stroke="#C0D6D0", stroke_width=3))
    o.append(rect(470, 1180, 140, 16, "#C8A070"))
    o.append(rect(500, 1110, 80, 70, "#E8B070", rx=8))
    for k in range(5):
        o.append(ellipse(540 + (k - 2) * 18, 1090 - abs(k - 2) * -6, 14, 30, "#6FBF7A", transform=f"rotate({(k - 2) * 18} {540 + (k - 2) * 18} 1100)"))
    o.append(vignette(d, strength=0.12))
    return o


def market_street(d, rng):
    o = [sky(d, "day", 0, 0, W, 900)]
    o.append(cloud(240, 220, 1.0))
    o.append(cloud(860, 320, 0.8))
    # the clock tower far up the street
    o.append(rect(500, 380, 80, 500, "#D8C8E0"))
    o.append(poly([(490, 380), (540, 270), (590, 380)], P.ROYAL))
    o.append(circle(540, 450, 26, "#FFF6DC", stroke=P.GOLD_DEEP, stroke_width=4))
    vx, vy = 540, 900
    # houses on both sides in perspective
    cols = ["#F6D8C0", "#E8D0F0", "#FFE8B0", "#D0E4F4", "#F4C8C8"]
    for side in (-1, 1):
        for k in range(5):
            t0, t1 = k / 5, (k + 1) / 5
            def X(t):
                return vx + side * (60 + 480 * (1 - t) ** 1.6)
            xa, xb = X(1 - t0), X(1 - t1)
            ha, hb = 200 + 560 * (1 - (1 - t0)) ** 1.6, 200 + 560 * (1 - (1 - t1)) ** 1.6
            ya, yb = vy + 20 + 400 * t0 ** 1.6, vy + 20 + 400 * t1 ** 1.6
            c = cols[(k + (side > 0)) % len(cols)]
            o.append(poly([(xa, ya), (xb, yb), (xb, yb - hb), (xa, ya - ha)], c, stroke=P.darken(c, 0.35), stroke_width=3))
            o.append(poly([(xa, ya - ha), (xb, yb - hb), (xb + side * -20, yb - hb - 60 * (1 + t1)), (xa + side * -20, ya - ha - 60 * (1 + t0))],
                          "#B0603A" if k % 2 else P.ROYAL))
            # awning and window
            mx = (xa + xb) / 2
            aw = [(xa, ya - ha * 0.42), (xb, yb - hb * 0.42), (xb - side * 40 * (1 + t1), yb - hb * 0.32), (xa - side * 40 * (1 + t0), ya - ha * 0.32)]
            o.append(poly(aw, ["#E26D98", "#4FA3DA", "#F2B84A", "#4CB07A"][(k + (side > 0) * 2) % 4]))
            o.append(poly([(xa * 0.8 + xb * 0.2, ya - ha * 0.75), (xa * 0.2 + xb * 0.8, yb - hb * 0.75),
                           (xa * 0.2 + xb * 0.8, yb - hb * 0.55), (xa * 0.8 + xb * 0.2, ya - ha * 0.55)], "#9CCBF0", opacity=0.9))
            # a door under the awning and a hanging sign beside it
            def on(u, v):  # a point on the facade: u along the street, v up the wall
                return xa + (xb - xa) * u, (ya + (yb - ya) * u) - (ha + (hb - ha) * u) * v
            door = [on(0.38, 0), on(0.62, 0), on(0.62, 0.27), on(0.38, 0.27)]
            o.append(poly(door, "#8A5A3A", stroke="#4A2A1A", stroke_width=2))
            kx, ky = on(0.56, 0.12)
            o.append(circle(kx, ky, 2 + 4 * t1, P.GOLD))
            sx_, sy_ = on(0.15, 0.36)
            r = 14 + 22 * t1
            o.append(path(f"M{f(sx_)},{f(sy_ - r * 1.6)} L{f(sx_)},{f(sy_ - r)}", stroke="#4A2A1A", stroke_width=2))
            o.append(circle(sx_, sy_, r, "#FFF7EA", stroke=P.GOLD_DEEP, stroke_width=3))
            icon = (k + (side > 0)) % 3
            if icon == 0:
                o.append(path(heart_path(sx_, sy_, r * 1.1), fill=P.ROSE))
            elif icon == 1:
                o.append(poly(star_points(sx_, sy_, r * 0.7, r * 0.3), P.GOLD))
            else:
                o.append(ellipse(sx_, sy_, r * 0.6, r * 0.4, "#D8A058", stroke="#8A5A2A", stroke_width=2))
    # cobbled street
    o.append(poly([(480, 920), (600, 920), (1080, 1400), (1080, 1920), (0, 1920), (0, 1400)], "#D8C8B0"))
    # cobbles: staggered rows of rounded stones, larger nearer
    y, row = 926.0, 0
    while y < 1920:
        t = (y - 920) / 1000
        h = 6 + 60 * t
        half = 60 + 700 * t
        w = 14 + 130 * t
        x = 540 - half - (row % 2) * w / 2
        while x < 540 + half:
            shade = ("#CDBBA0", "#D6C6AE", "#C6B498")[(int(x / max(w, 1)) + row) % 3]
            o.append(rect(x + 1.5, y + 1, w - 3, h - 2, shade, rx=min(w, h) * 0.35))
            x += w
        y += h
        row += 1
    o.append(poly([(480, 920), (600, 920), (1080, 1400), (1080, 1920), (0, 1920), (0, 1400)], "none", stroke="#A8946E",
                  stroke_width=3))
    # bunting across the street
    for y0 in (560, 700):
        o.append(path(f"M0,{y0} Q540,{y0 + 120} {W},{y0}", stroke="#8A6A5A", stroke_width=3))
        for i in range(14):
            t = (i + 0.5) / 14
            x = W * t
            y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * (y0 + 120) + t * t * y0
            o.append(poly([(x - 16, y), (x + 16, y), (x, y + 36)], ["#F29BB5", "#9CCBF0", "#F2C46D", "#9ED9C7"][(i + y0 // 100) % 4]))
    # townsfolk and schoolmates shopping
    for i, (x, y, s, mood) in enumerate(((250, 1250, 0.26, "smile"), (820, 1240, 0.25, "happy"), (430, 1150, 0.18, "normal"),
                                         (660, 1140, 0.17, "smile"))):
        o.append(student(d, x, y, s, 300 + i, mood, "down" if i % 2 else "hold", shadow=True))
    o.append(vignette(d, strength=0.15))
    return o


def seaside_night(d, rng):
    o = [sky(d, "night", 0, 0, W, 1100)]
    o.append(stars(d, rng, 160, 0, 0, W, 950, 10))
    o.append(milky_way(d, -100, 700, 1180, 200, rng))
    o.append(moon(d, 760, 360, 70, crescent=False))
    # the sea, the moon's road on it
    o.append(rect(0, 1000, W, 920, d.lin([(0, "#2E3A78"), (0.5, "#1E2A5A"), (1, "#141C3E")], 0, 0, 0, 1)))
    o.append(poly([(730, 1000), (790, 1000), (1000, 1500), (520, 1500)], "#FFF0C8", opacity=0.16))
    for i in range(60):
        y = 1010 + (i / 60) ** 1.4 * 560
        w = rng.uniform(20, 120) * (1 + (y - 1000) / 300)
        x = 760 + rng.gauss(0, 40 + (y - 1000) * 0.25)
        o.append(path(f"M{f(x - w / 2)},{f(y)} L{f(x + w / 2)},{f(y)}", stroke="#FFF4D0", stroke_width=3,
                      opacity=round(rng.uniform(0.3, 0.8), 2)))
    # a lighthouse on the far cape
    o.append(path("M0,1010 Q120,950 260,985 L300,1000 L0,1000 Z", fill="#141A38"))
    o.append(poly([(150, 990), (190, 990), (182, 860), (158, 860)], "#E8E0F0"))
    o.append(rect(152, 840, 36, 24, "#FFE6A0"))
    o.append(poly([(170, 852), (-200, 760), (-200, 940)], "#FFE6A0", opacity=0.15))
    o.append(glow(d, 170, 852, 80, "#FFE6A0", 0.7))
    # waves reaching the sand
    o.append(path("M0,1560 Q270,1520 540,1560 T1080,1550 L1080,1920 L0,1920 Z", fill="#D8C8B8"))
    o.append(path("M0,1560 Q270,1520 540,1560 T1080,1550 L1080,1600 Q810,1640 540,1600 T0,1610 Z", fill="#EAF0FF", opacity=0.7))
    o.append(path("M0,1600 Q270,1640 540,1600 T1080,1600 L1080,1920 L0,1920 Z", fill=d.lin([(0, "#B8A8A8"), (1, "#6A5A78")], 0, 0, 0, 1)))
    o.append(rect(0, 1560, W, 360, "#1E1A44", opacity=0.35))
    # rocks
    for x, y, r in ((930, 1580, 120), (1040, 1620, 90), (90, 1640, 100)):
        o.append(ellipse(x, y, r, r * 0.55, "#2A2A4A", stroke="#4A4A70", stroke_width=4))
        o.append(ellipse(x - r * 0.3, y - r * 0.25, r * 0.35, r * 0.12, "#6A6A98", opacity=0.6))
    for i in range(14):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(1020, 1500), rng.uniform(5, 10), "#FFFFFF", opacity=0.7))
    o.append(vignette(d, strength=0.35))
    return o


def _pine(x, y, s, snow=True, col="#3E6A6A"):
    o = [rect(x - 12 * s, y - 60 * s, 24 * s, 60 * s, "#5A4030")]
    for k in range(4):
        w = (130 - k * 26) * s
        yb = y - 40 * s - k * 80 * s
        o.append(poly([(x - w, yb), (x, yb - 150 * s), (x + w, yb)], col))
        if snow:
            o.append(path(f"M{f(x - w * 0.8)},{f(yb - 20 * s)} Q{f(x)},{f(yb - 60 * s)} {f(x + w * 0.8)},{f(yb - 20 * s)} "
                          f"L{f(x + w * 0.3)},{f(yb - 90 * s)} L{f(x - w * 0.3)},{f(yb - 90 * s)} Z", fill="#F4F8FF", opacity=0.95))
    o.append(poly([(x - 28 * s, y - 300 * s), (x, y - 370 * s), (x + 28 * s, y - 300 * s)], "#F4F8FF"))
    return "".join(o)


def snowfield(d, rng):
    o = [rect(0, 0, W, 1100, d.lin([(0, "#9CB4E0"), (0.6, "#D8E0F4"), (1, "#F4EEF6")], 0, 0, 0, 1))]
    o.append(glow(d, 300, 360, 400, "#FFFFFF", 0.7))
    o.append(circle(300, 360, 60, "#FFFDF4", opacity=0.9))
    # mountains
    o.append(path("M-100,1000 L180,640 L330,800 L520,520 L760,860 L900,700 L1180,1000 Z", fill="#B8C4E4"))
    o.append(path("M180,640 L230,705 L200,700 L160,740 Z M520,520 L590,620 L540,600 L480,640 Z M900,700 L950,760 L900,750 L860,770 Z",
                  fill="#FFFFFF"))
    o.append(path("M-100,1060 Q300,940 640,1020 Q900,1080 1180,980 L1180,1200 L-100,1200 Z", fill="#D0DAF0"))
    # snow plain
    o.append(path("M0,1080 Q540,1000 1080,1080 L1080,1920 L0,1920 Z", fill=d.lin([(0, "#F6F8FF"), (1, "#E0E6F6")], 0, 0, 0, 1)))
    for i in range(12):
        x = rng.uniform(0, W)
        y = 1060 + rng.uniform(0, 60)
        o.append(_pine(x, y, rng.uniform(0.25, 0.4), col="#5A7A8A"))
    o.append(_pine(90, 1500, 1.1))
    o.append(_pine(990, 1460, 0.95))
    # footprints leading away
    for i in range(14):
        t = i / 14
        x = 540 + math.sin(t * 5) * 90 * (1 - t)
        y = 1880 - t * 760
        s = 1.4 - t
        o.append(ellipse(x - 20 * s, y, 9 * s, 5 * s, "#C0C8E0"))
        o.append(ellipse(x + 20 * s, y - 40 * s, 9 * s, 5 * s, "#C0C8E0"))
    o.append(path("M0,1400 Q540,1330 1080,1420", stroke="#D8E0F0", stroke_width=10, opacity=0.8))
    for i in range(240):
        o.append(circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(2.5, 8), "#FFFFFF", opacity=round(rng.uniform(0.6, 1.0), 2)))
    o.append(vignette(d, strength=0.12, colour="#5A6A9A"))
    return o


def _pillar(d, x, base, w, h, broken=False, col="#BFB4D0"):
    g = d.lin([(0, P.darken(col, 0.25)), (0.4, P.lighten(col, 0.15)), (1, P.darken(col, 0.35))], 0, 0, 1, 0)
    o = [rect(x - w / 2, base - h, w, h, g)]
    for k in range(1, 4):
        o.append(path(f"M{f(x - w / 2 + w * k / 4)},{f(base - h)} L{f(x - w / 2 + w * k / 4)},{f(base)}", stroke=P.darken(col, 0.3), stroke_width=2, opacity=0.5))
    o.append(rect(x - w * 0.65, base - 30, w * 1.3, 30, P.darken(col, 0.1)))
    if broken:
        o.append(poly([(x - w / 2, base - h), (x - w * 0.2, base - h - 40), (x + w * 0.1, base - h - 10), (x + w / 2, base - h - 60),
                       (x + w / 2, base - h)], g))
    else:
        o.append(rect(x - w * 0.7, base - h - 36, w * 1.4, 36, P.darken(col, 0.1)))
    return "".join(o)


def ruins_altar(d, rng):
    # Under the academy: a rock vault, lit only by the crystal and the shards in the walls.
    o = [rect(0, 0, W, H, d.lin([(0, "#0E0B1E"), (0.35, "#241A44"), (0.7, "#3A2A5E"), (1, "#1C1432")], 0, 0, 0, 1))]
    # the cave's walls and vault, with stalactites over the hall
    edge = [(0, 0), (W, 0), (W, 1300)]
    for k in range(24, -1, -1):
        x = W * k / 24
        y = 300 + 120 * math.cos((x - 540) / 540 * 1.2) ** 2 * -1 + 260 * (abs(x - 540) / 540) ** 3 * 3
        edge.append((x, y + rng.uniform(-20, 30)))
        if 0 < k < 24 and k % 2:
            edge.append((x - 12, y + rng.uniform(60, 150)))
    edge += [(0, 1300)]
    o.append(poly(edge[:3] + edge[3:-1] + [(0, 1300)], d.lin([(0, "#0A0816"), (1, "#1E1838")], 0, 0, 0, 1)))
    o.append(glow(d, 540, 700, 760, "#6C5AA8", 0.25))
    for i in range(14):
        x, y = rng.uniform(20, 1060), rng.uniform(40, 420)
        o.append(path(f"M{f(x)},{f(y)} l{f(rng.uniform(-60, 60))},{f(rng.uniform(20, 70))}", stroke="#2E2650", stroke_width=4, opacity=0.7))
    # crystal shards in the rock, glowing faintly
    for i in range(40):
        x, y = rng.uniform(0, W), rng.uniform(30, 520)
        r = rng.uniform(5, 13)
        o.append(glow(d, x, y, r * 3, "#9FE8FF", 0.25))
        o.append(poly([(x, y - r * 1.6), (x + r * 0.6, y), (x, y + r * 0.8), (x - r * 0.6, y)], "#BFEFFF", opacity=round(rng.uniform(0.5, 0.9), 2)))
    # broken colonnade
    for x, h, br in ((80, 900, False), (260, 640, True), (820, 760, True), (1000, 980, False)):
        o.append(_pillar(d, x, 1260, 110 if x in (80, 1000) else 90, h, br))
    o.append(rect(0, 200, 200, 60, "#8A80A8"))
    o.append(rect(900, 180, 180, 60, "#8A80A8"))
    # roots come down through the stones
    for x0 in (80, 1000, 260):
        for k in range(3):
            o.append(path(f"M{x0 + k * 16 - 30},{340 + k * 60} q30,120 -10,240 q-30,120 10,260", stroke="#6A5444", stroke_width=5, opacity=0.8))
    # the altar and its circle, glowing
    o.append(ellipse(540, 1260, 460, 110, "#5A4E80"))
    o.append(glow(d, 540, 1180, 520, "#9FE8FF", 0.5))
    o.append(magic_circle(d, 540, 1260, 420, "#9FE8FF", 0.26, 0.9, 7))
    o.append(poly([(400, 1230), (680, 1230), (650, 1010), (430, 1010)], "#8A80A8", stroke="#4A4068", stroke_width=6))
    o.append(rect(400, 980, 280, 40, "#A89CC0", stroke="#4A4068", stroke_width=5))
    for k in range(3):
        o.append(path(f"M{450 + k * 70},1060 l20,60 l-20,60", stroke="#C8E8FF", stroke_width=4, opacity=0.6))
    # the crystal above it
    o.append(glow(d, 540, 820, 260, "#CFF0FF", 0.8))
    o.append(poly([(540, 640), (610, 820), (540, 960), (470, 820)], "#CFF0FF", stroke="#6AA8E0", stroke_width=5))
    o.append(poly([(540, 660), (575, 820), (540, 930)], "#FFFFFF", opacity=0.6))
    for i in range(24):
        a = rng.uniform(0, math.tau)
        r = rng.uniform(120, 380)
        o.append(sparkle(540 + math.cos(a) * r, 860 + math.sin(a) * r * 0.8, rng.uniform(6, 14), "#DFF6FF", opacity=0.85))
    # steps down to us, rubble and glowing moss between the stones
    for k in range(5):
        y = 1370 + k * 110
        w = 500 + k * 120
        o.append(rect(540 - w / 2, y, w, 110, "#6A5E8A" if k % 2 else "#74689A", stroke="#3A3058", stroke_width=4))
    o.append(rect(0, 1320, W, 600, "#1A1430", opacity=0.25))
    for i in range(40):
        x, y = rng.uniform(0, W), rng.uniform(1330, 1920)
        r = rng.uniform(6, 16)
        o.append(ellipse(x, y, r, r * 0.6, "#4A4066", stroke="#2A2240", stroke_width=2))
    for i in range(30):
        x, y = rng.uniform(0, W), rng.uniform(1330, 1920)
        o.append(circle(x, y, rng.uniform(2, 4), "#8FE0C8", opacity=round(rng.uniform(0.5, 0.9), 2)))
    o.append(vignette(d, strength=0.45))
    return o


def starlit_hall(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#1E1A50"), (0.55, "#3D3270"), (1, "#2A2458")], 0, 0, 0, 1))]
    # the dome painted with a starry sky that really shines
    o.append(path("M0,0 L1080,0 L1080,520 Q540,260 0,520 Z", fill=d.lin([(0, "#141040"), (1, "#2B2560")], 0, 0, 0, 1)))
    o.append(stars(d, rng, 140, 0, 0, W, 480, 14))
    for k in range(1, 10):
        t = k / 10
        o.append(path(f"M540,-160 L{f(1080 * t)},{f(520 * (1 - t + t * t))}", stroke=P.GOLD_DEEP, stroke_width=4, opacity=0.6))
    o.append(circle(540, 60, 90, "none", stroke=P.GOLD, stroke_width=6, opacity=0.8))
    o.append(poly(star_points(540, 60, 70, 28, 8), "#FFF2C0", opacity=0.85))
    o.append(path("M0,520 Q540,260 1080,520", stroke=P.GOLD, stroke_width=12))
    # tall windows between columns
    for x in (60, 320, 600, 860):
        inner = sky(d, "night", x, 560, 160, 560) + stars(d, rng, 14, x, 560, x + 160, 1120, 1)
        o.append(arch_window(d, x, 560, 160, 560, inner, frame="#E8DCF0", frame_dark="#8A7AA8"))
    for x in (250, 540, 830):
        o.append(rect(x - 30, 480, 60, 780, d.lin([(0, "#D8CCE8"), (0.5, "#FFFFFF"), (1, "#B8A8D0")], 0, 0, 1, 0)))
        o.append(rect(x - 44, 470, 88, 30, P.GOLD))
    # chandeliers of starlight
    for cx, cy, s in ((270, 420, 0.8), (810, 420, 0.8), (540, 340, 1.1)):
        o.append(path(f"M{cx},0 L{cx},{cy - 60 * s}", stroke=P.GOLD_DEEP, stroke_width=4))
        o.append(glow(d, cx, cy, 200 * s, "#FFE8A8", 0.55))
        o.append(ellipse(cx, cy, 110 * s, 30 * s, "none", stroke=P.GOLD, stroke_width=6))
        for k in range(7):
            a = math.radians(k * 360 / 7)
            o.append(poly(star_points(cx + math.cos(a) * 100 * s, cy + math.sin(a) * 26 * s, 16 * s, 7 * s), "#FFF2C0"))
        o.append(poly(star_points(cx, cy + 40 * s, 28 * s, 12 * s), "#FFF6D8"))
    # polished floor mirroring the lights
    o.append(rect(0, 1260, W, 660, d.lin([(0, "#4A3E80"), (1, "#1E1A48")], 0, 0, 0, 1)))
    o.append(ellipse(540, 1500, 520, 160, "#FFE8A8", opacity=0.1))
    for i in range(9):
        o.append(path(f"M{i * 135},1260 L{540 + (i - 4) * 300},1920", stroke="#6A5EA0", stroke_width=2, opacity=0.6))
    for y in (1320, 1420, 1560, 1740):
        o.append(path(f"M0,{y} L{W},{y}", stroke="#6A5EA0", stroke_width=2, opacity=0.5))
    o.append(magic_circle(d, 540, 1520, 380, "#F2C46D", 0.3, 0.5, 5))
    for i in range(40):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(500, 1800), rng.uniform(5, 12), "#FFF2C0", opacity=0.8))
    o.append(petals(rng, 30, 0, 600, W, 1800, colour="#FFE0F0"))
    o.append(vignette(d, strength=0.3))
    return o


def observatory(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#221C48"), (1, "#3A3060")], 0, 0, 0, 1))]
    # the dome's open slit onto the stars
    o.append(path("M-60,1100 Q-60,120 540,60 Q1140,120 1140,1100 Z", fill="#3A3268", stroke="#5A5090", stroke_width=8))
    for k in range(1, 8):
        t = k / 8
        o.append(path(f"M{f(-60 + 1200 * t)},1100 Q{f(540 + (t - 0.5) * 700)},{f(200 + abs(t - 0.5) * 300)} 540,60",
                      stroke="#4A4280", stroke_width=5))
    o.append(path("M400,1000 L400,140 Q540,40 680,140 L680,1000 Z", fill=d.lin([(0, "#0E0C30"), (1, "#2B2560")], 0, 0, 0, 1)))
    o.append(group([stars(d, rng, 90, 400, 60, 680, 1000, 8), milky_way(d, 380, 900, 700, 120, rng)],
                   clip_path=d.clip(path("M400,1000 L400,140 Q540,40 680,140 L680,1000 Z", fill="#000"))))
    o.append(path("M400,1000 L400,140 Q540,40 680,140 L680,1000", stroke=P.GOLD_DEEP, stroke_width=10))
    # the great telescope
    tel = d.lin([(0, "#E8C880"), (0.5, "#FFF0C0"), (1, "#B08840")], 0, 0, 0, 1)
    o.append(group([rect(-60, -55, 720, 110, tel, rx=20, stroke="#7A5A2A", stroke_width=6),
                    rect(600, -75, 110, 150, "#C9943B", rx=14, stroke="#7A5A2A", stroke_width=6),
                    rect(-120, -34, 90, 68, "#8A6A3A", rx=10),
                    rect(180, -62, 40, 124, "#A87A3A"), rect(420, -62, 40, 124, "#A87A3A")],
                   transform="translate(330,1000) rotate(-52)"))
    o.append(poly([(330, 1000), (250, 1300), (410, 1300)], "#6A5A8A", stroke="#3A3058", stroke_width=5))
    o.append(circle(330, 1000, 40, P.GOLD_DEEP, stroke="#7A5A2A", stroke_width=5))
    # floor, star charts, a brass orrery
    o.append(rect(0, 1100, W, 820, d.lin([(0, "#5A4A7A"), (1, "#2A2248")], 0, 0, 0, 1)))
    o.append(magic_circle(d, 540, 1480, 480, "#B9A7E6", 0.3, 0.5, 5))
    o.append(rect(40, 700, 250, 330, P.PARCHMENT, rx=8, stroke="#8A6A3A", stroke_width=5))
    for i in range(12):
        o.append(circle(rng.uniform(70, 260), rng.uniform(730, 1000), rng.uniform(3, 6), "#3D3270"))
    o.append(path("M80,760 L150,820 L200,790 L250,900 M110,940 L180,880", stroke="#3D3270", stroke_width=2))
    ox, oy = 860, 1200
    o.append(rect(ox - 10, oy, 20, 120, "#8A6A3A"))
    o.append(rect(ox - 70, oy + 110, 140, 30, "#6A4A2A", rx=8))
    for r, a in ((120, 0.3), (80, 0.28), (45, 0.3)):
        o.append(ellipse(ox, oy, r, r * a, "none", stroke=P.GOLD, stroke_width=4))
    o.append(circle(ox, oy, 24, "#FFD86A"))
    o.append(glow(d, ox, oy, 80, "#FFE8A8", 0.6))
    for r, ang, c in ((120, 20, "#9CCBF0"), (80, 200, "#F29BB5"), (45, 110, "#9ED9C7")):
        a = math.radians(ang)
        o.append(circle(ox + math.cos(a) * r, oy + math.sin(a) * r * 0.3, 12, c, stroke="#3A2E4F", stroke_width=2))
    o.append(vignette(d, strength=0.35))
    return o


def crystal_room(d, rng):
    """The room at the top of the white tower: white stone, star windows, crystals round a bed of light."""
    o = [rect(0, 0, W, H, d.lin([(0, "#D8E4F8"), (0.5, "#EEF2FC"), (1, "#C8D4EE")], 0, 0, 0, 1))]
    # the round wall with tall narrow windows onto the night
    for x in (130, 390, 650, 910):
        w = 70 if x in (130, 910) else 90
        inner = sky(d, "night", x - w / 2, 240, w, 560) + stars(d, rng, 10, x - w / 2, 240, x + w / 2, 800, 1)
        o.append(arch_window(d, x - w / 2, 240, w, 560, inner, frame="#FFFFFF", frame_dark="#A8B4D8"))
    for x in (260, 520, 780):
        o.append(rect(x - 14, 120, 28, 900, d.lin([(0, "#C8D0EA"), (0.5, "#FFFFFF"), (1, "#B8C4E0")], 0, 0, 1, 0)))
    o.append(path("M0,130 Q540,40 1080,130 L1080,0 L0,0 Z", fill="#B8C4E4"))
    o.append(path("M0,130 Q540,40 1080,130", stroke=P.GOLD, stroke_width=8))
    # floor, a circle of runes
    o.append(path("M0,1020 Q540,960 1080,1020 L1080,1920 L0,1920 Z", fill=d.lin([(0, "#E4EAF8"), (1, "#B8C4E4")], 0, 0, 0, 1)))
    o.append(magic_circle(d, 540, 1180, 460, "#9CCBF0", 0.3, 0.8, 6))
    # the crystal bed of light in the middle
    o.append(glow(d, 540, 980, 560, "#FFFFFF", 0.95))
    o.append(poly([(300, 1120), (780, 1120), (720, 1220), (360, 1220)], "#CFE4FA", stroke="#8AB0E0", stroke_width=5, opacity=0.95))
    o.append(ellipse(540, 1110, 260, 40, "#F4FAFF", stroke="#8AB0E0", stroke_width=4))
    o.append(poly([(540, 560), (640, 800), (540, 1060), (440, 800)], "#E8F6FF", stroke="#8AB0E0", stroke_width=4, opacity=0.55))
    o.append(poly([(540, 600), (600, 800), (540, 1010)], "#FFFFFF", opacity=0.6))
    # crystals growing from the floor round it, larger nearer
    for i in range(16):
        side = -1 if i % 2 else 1
        x = 540 + side * rng.uniform(300, 560)
        y = rng.uniform(1060, 1900)
        s = 0.5 + (y - 1000) / 900 * 1.4
        hgt, w = rng.uniform(160, 320) * s, rng.uniform(40, 80) * s
        c = rng.choice(("#BFE8FF", "#D8C8FF", "#E8F4FF", "#A8D8F8"))
        tilt = side * rng.uniform(4, 18)
        o.append(group([poly([(x - w / 2, y), (x - w / 3, y - hgt * 0.8), (x, y - hgt), (x + w / 3, y - hgt * 0.8), (x + w / 2, y)], c,
                             stroke="#7AA0D8", stroke_width=3, opacity=0.9),
                        poly([(x - w / 8, y), (x, y - hgt * 0.95), (x + w / 6, y)], "#FFFFFF", opacity=0.55)],
                       transform=f"rotate({f(tilt)} {f(x)} {f(y)})"))
    for i in range(40):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(200, 1800), rng.uniform(6, 16), "#FFFFFF", opacity=0.9))
    o.append(vignette(d, strength=0.2, colour="#5A6AA8"))
    return o


def auditorium(d, rng):
    """The academy's hall: a stage under a spotlight, rows of seats, lights held up in the dark."""
    o = [rect(0, 0, W, H, "#1A1438")]
    # back wall and proscenium
    o.append(rect(120, 160, 840, 900, d.lin([(0, "#2A2250"), (1, "#3D3270")], 0, 0, 0, 1)))
    o.append(poly(star_points(540, 420, 90, 38), P.GOLD, opacity=0.35))
    o.append(circle(540, 420, 140, "none", stroke=P.GOLD, stroke_width=5, opacity=0.4))
    o.append(path("M0,0 L1080,0 L1080,220 Q540,120 0,220 Z", fill="#A8345A"))
    for k in range(9):
        x = k * 135
        o.append(path(f"M{x},0 Q{x + 60},120 {x + 135},{f(200 - abs(k - 4) * 8)}", stroke="#7A2244", stroke_width=5))
    o.append(path("M0,220 Q540,120 1080,220", stroke=P.GOLD, stroke_width=10))
    for x0, sx in ((0, 1), (W, -1)):
        o.append(path(f"M{x0},0 L{x0 + sx * 250},0 Q{x0 + sx * 170},600 {x0 + sx * 130},1060 L{x0},1060 Z", fill="#8A2A4A"))
        for k in range(6):
            o.append(path(f"M{x0 + sx * (30 + k * 36)},0 Q{x0 + sx * (24 + k * 26)},600 {x0 + sx * (10 + k * 20)},1060",
                          stroke="#6A1A3A", stroke_width=6))
        o.append(ellipse(x0 + sx * 150, 640, 40, 24, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=3))
    # the spotlight on the empty stage
    o.append(poly([(470, 0), (610, 0), (760, 1060), (320, 1060)], "#FFF6D8", opacity=0.22))
    o.append(ellipse(540, 1040, 260, 50, "#FFF6D8", opacity=0.45))
    o.append(rect(0, 1040, W, 70, "#7A4E36"))
    o.append(rect(0, 1040, W, 10, P.GOLD_DEEP))
    o.append(rect(0, 1110, W, 40, "#4A2E22"))
    # rows of seats and the audience holding up little lights
    for r in range(6):
        y = 1210 + r * 120
        s = 0.8 + r * 0.14
        o.append(rect(0, y + 20 * s, W, 60 * s, "#3A1E38"))
        for k in range(-1, int(W / (90 * s)) + 2):
            x = k * 90 * s + (r % 2) * 45 * s
            o.append(rect(x - 36 * s, y - 30 * s, 72 * s, 70 * s, "#8A2A4A", rx=14 * s, stroke="#5A1A30", stroke_width=3))
            if (k + r) % 3 == 0:
                o.append(ellipse(x, y - 56 * s, 24 * s, 28 * s, P.darken(_HAIR[(k * 7 + r) % len(_HAIR)], 0.35)))
    cols = ["#FF9AD8", "#9AE8FF", "#FFE070", "#B8FF9A"]
    for i in range(60):
        x = rng.uniform(0, W)
        y = rng.uniform(1180, 1900)
        c = rng.choice(cols)
        o.append(glow(d, x, y, 28, c, 0.55))
        o.append(path(f"M{f(x)},{f(y)} l{f(rng.uniform(-10, 10))},-34", stroke=c, stroke_width=7, stroke_linecap="round"))
    o.append(vignette(d, strength=0.35))
    return o


def headmaster_office(d, rng):
    """The headmaster's study: a great round window, shelves, a desk with a crystal globe, portraits."""
    o = [rect(0, 0, W, H, d.lin([(0, "#4A3468"), (1, "#2E2248")], 0, 0, 0, 1))]
    o.append(bookshelf(d, rng, -20, 80, 260, 1180, rows=8, wood="#5A3A30", dim=0.2))
    o.append(bookshelf(d, rng, 840, 80, 260, 1180, rows=8, wood="#5A3A30", dim=0.2))
    # the round window, dusk outside with the academy's spires
    inner = (sky(d, "sunset", 290, 150, 500, 500) + silhouette_towers(d, 620, "#4A3468", lit="#FFD88A", rng=rng))
    clip = d.clip(circle(540, 400, 240, "#000"))
    o.append(circle(540, 400, 262, "#8A6A4A", stroke="#4A2A1A", stroke_width=6))
    o.append(group(inner, clip_path=clip))
    o.append(circle(540, 400, 240, "none", stroke="#C9943B", stroke_width=10))
    for a in range(0, 180, 45):
        r = math.radians(a)
        o.append(path(f"M{f(540 - math.cos(r) * 240)},{f(400 - math.sin(r) * 240)} L{f(540 + math.cos(r) * 240)},{f(400 + math.sin(r) * 240)}",
                      stroke="#8A6A4A", stroke_width=6))
    o.append(circle(540, 400, 60, "none", stroke="#8A6A4A", stroke_width=6))
    # a banner with the academy star
    for x in (300, 780):
        o.append(path(f"M{x - 50},700 L{x + 50},700 L{x + 50},960 L{x},920 L{x - 50},960 Z", fill=P.ROYAL, stroke=P.GOLD, stroke_width=4))
        o.append(poly(star_points(x, 790, 30, 12), P.GOLD))
    # carpet and the big desk
    o.append(rect(0, 1120, W, 800, d.lin([(0, "#5A3A40"), (1, "#3A2430")], 0, 0, 0, 1)))
    o.append(poly([(240, 1200), (840, 1200), (1000, 1920), (80, 1920)], "#8A2A4A"))
    o.append(poly([(270, 1220), (810, 1220), (960, 1900), (120, 1900)], "none", stroke=P.GOLD, stroke_width=4))
    o.append(glow(d, 540, 1000, 380, "#FFD88A", 0.4))
    o.append(path("M180,1060 L900,1060 L940,1130 L140,1130 Z", fill="#8A5A3A", stroke="#4A2A1A", stroke_width=5))
    o.append(rect(170, 1130, 740, 200, "#6A4028", stroke="#4A2A1A", stroke_width=5))
    for x in (230, 650):
        o.append(rect(x, 1160, 200, 140, "#7A4E36", rx=8, stroke="#4A2A1A", stroke_width=3))
        o.append(circle(x + 100, 1230, 8, P.GOLD))
    o.append(rect(500, 1000, 80, 60, P.GOLD_DEEP, rx=8))
    o.append(glow(d, 540, 950, 120, "#A8E0FF", 0.8))
    o.append(circle(540, 950, 56, d.rad([(0, "#FFFFFF"), (0.4, "#BFE8FF"), (1, "#6A9AE8")], 0.38, 0.35, 0.7), stroke="#4A7AC8", stroke_width=4))
    o.append(rect(260, 1030, 120, 30, "#F6E6C8", rx=4))
    o.append(path("M720,1060 L720,980 M700,1000 l20,-20 l20,20", stroke=P.GOLD_DEEP, stroke_width=6))
    o.append(vignette(d, strength=0.35))
    return o


SCENES = {
    "forest_night": forest_night, "forest_moon": lambda d, r: forest_night(d, r, True),
    "cafeteria": cafeteria, "festival_night": festival_night,
    "rooftop_dawn": rooftop_dawn, "infirmary": infirmary, "market_street": market_street,
    "seaside_night": seaside_night, "snowfield": snowfield, "ruins_altar": ruins_altar,
    "starlit_hall": starlit_hall, "observatory": observatory, "white_tower": crystal_room, "auditorium": auditorium,
    "headmaster_office": headmaster_office,
}

SCENE_WORDS = [
    ("rooftop_dawn", ["rooftop", "天台", "屋顶"]),
    ("infirmary", ["infirmary", "医务室", "保健室"]),
    ("market_street", ["market", "集市", "街道", "商店街"]),
    ("seaside_night", ["seaside", "海边", "海滩", "大海"]),
    ("snowfield", ["snowfield", "雪原"]),
    ("ruins_altar", ["ruins", "遗迹", "祭坛"]),
    ("starlit_hall", ["starlit", "星光大厅", "舞会"]),
    ("observatory", ["observatory", "观星台", "天文台"]),
    ("headmaster_office", ["headmaster", "院长室"]),
    ("auditorium", ["auditorium", "礼堂"]),
]
