"""Background scenes, 1080 x 1920, portrait.  The lower third lies under the dialogue box,
so every scene keeps its point of interest between y = 200 and y = 1250.

Each scene is a function (doc, rng) -> list of SVG strings in 1080 x 1920 coordinates.
"""
import math

from . import palette as P
from .scenery import (arch_window, bookshelf, bubble_float, candy_float, checker_floor, cloud, floor_boards, glow,
                      heart, lantern, magic_circle, milky_way, moon, petals, rect_window, round_tree,
                      sakura_tree, silhouette_towers, sky, stars, vignette)
from .svg import circle, ellipse, f, group, path, poly, rect, sparkle, star_points

W, H = 1080, 1920


def _academy(d, x, y, s, colour="#F4EEF8", roof="#6B4FA0", lit=None):
    """A small castle-like academy building; (x, y) = base centre."""
    out = []
    wall = d.lin([(0, P.lighten(colour, 0.2)), (1, P.darken(colour, 0.08))], 0, 0, 0, 1)
    for dx, w, h, rw in ((-260, 120, 300, 150), (260, 120, 300, 150), (-130, 110, 420, 140), (130, 110, 420, 140),
                         (0, 180, 520, 220)):
        bx = x + (dx - w / 2) * s
        out.append(rect(bx, y - h * s, w * s, h * s, wall, stroke=P.darken(colour, 0.25), stroke_width=2))
        out.append(poly([(bx - 12 * s, y - h * s), (bx + w * s / 2, y - (h + rw) * s), (bx + w * s + 12 * s, y - h * s)],
                        roof, stroke=P.darken(roof, 0.3), stroke_width=2))
        for k in range(2):
            wx = bx + w * s * (0.3 + 0.4 * k) - 9 * s
            for j in range(2):
                wy = y - h * s + (60 + j * 110) * s
                out.append(rect(wx, wy, 18 * s, 36 * s, lit or "#8CB4E0", rx=9 * s, opacity=0.9))
    out.append(rect(x - 330 * s, y - 180 * s, 660 * s, 180 * s, wall, stroke=P.darken(colour, 0.25), stroke_width=2))
    out.append(path(f"M{f(x - 50 * s)},{f(y)} L{f(x - 50 * s)},{f(y - 90 * s)} A{f(50 * s)},{f(50 * s)} 0 0 1 {f(x + 50 * s)},{f(y - 90 * s)} L{f(x + 50 * s)},{f(y)} Z",
                    fill=P.darken(roof, 0.2)))
    out.append(poly(star_points(x, y - 600 * s, 22 * s, 9 * s), P.GOLD))
    return "".join(out)


# ---------------------------------------------------------------------------
def gate_morning(d, rng):
    o = [sky(d, "morning")]
    o.append(cloud(200, 260, 1.2))
    o.append(cloud(860, 180, 0.9))
    o.append(glow(d, 840, 300, 420, "#FFF1C8", 0.7))
    o.append(_academy(d, 540, 1060, 0.95, lit="#9CC0E8"))
    # hills and lawn
    o.append(path("M0,1040 Q300,960 540,1010 Q800,1060 1080,990 L1080,1920 L0,1920 Z", fill="#A8D8A0"))
    o.append(path("M0,1120 Q540,1060 1080,1120 L1080,1920 L0,1920 Z", fill="#8CC88A"))
    # stone path
    o.append(path("M470,1060 L610,1060 L900,1920 L180,1920 Z", fill="#E8DCCC"))
    for i in range(12):
        y = 1070 + i * i * 6.5
        w = 70 + (y - 1060) * 0.42
        o.append(path(f"M{f(540 - w)},{f(y)} L{f(540 + w)},{f(y)}", stroke="#CDBCA6", stroke_width=3))
    # cherry trees behind the gate, flanking it
    o.append(sakura_tree(d, rng, -40, 1330, 1.0))
    o.append(sakura_tree(d, rng, 1120, 1350, 1.0, flip=True))
    # the white stone arch gate
    stone = d.lin([(0, "#FFFFFF"), (0.5, "#F1ECF6"), (1, "#CFC4DC")], 0, 0, 1, 0)
    o.append(path("M160,1276 L160,576 Q160,346 550,316 Q940,346 940,576 L940,1276 Z", fill="#3A2E4F", opacity=0.12))
    o.append(path("M150,1260 L150,560 Q150,330 540,300 Q930,330 930,560 L930,1260 L790,1260 L790,640 "
                  "Q790,460 540,450 Q290,460 290,640 L290,1260 Z", fill=stone, stroke="#8A7CA0", stroke_width=6))
    for y in (700, 860, 1020, 1180):
        o.append(path(f"M150,{y} L290,{y} M790,{y} L930,{y}", stroke="#C4BAD0", stroke_width=3))
    o.append(path("M290,640 Q290,460 540,450 Q790,460 790,640", stroke=P.GOLD, stroke_width=8))
    o.append(rect(120, 1230, 200, 50, "#E8E2EE", rx=8, stroke="#A89CB8", stroke_width=4))
    o.append(rect(760, 1230, 200, 50, "#E8E2EE", rx=8, stroke="#A89CB8", stroke_width=4))
    # star crystal on top
    o.append(glow(d, 540, 250, 200, "#BFE8FF", 0.8))
    o.append(poly(star_points(540, 250, 90, 38), "#CFF0FF", stroke="#5FA8D8", stroke_width=5))
    o.append(poly(star_points(540, 250, 52, 22), "#FFFFFF", opacity=0.7))
    o.append(sparkle(430, 170, 26, "#FFFFFF"))
    o.append(sparkle(660, 200, 18, "#FFFFFF"))
    o.append(petals(rng, 90, 0, 0, 1080, 1900))
    o.append(vignette(d, strength=0.18))
    return o


def classroom(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#FFF4E4"), (1, "#F3DEC4")], 0, 0, 0, 1))]
    # windows with sunlight
    for x in (40, 860):
        inner = sky(d, "day", x, 140, 180, 700) + cloud(x + 90, 300, 0.5)
        o.append(arch_window(d, x, 140, 180, 700, inner))
    o.append(path("M220,160 L520,1300 L760,1300 L400,160 Z", fill="#FFF6D0", opacity=0.22))
    # blackboard
    o.append(rect(262, 300, 556, 560, "#8A5A3A", rx=16))
    o.append(rect(280, 318, 520, 524, "#2F5A4A", rx=8))
    o.append(magic_circle(d, 540, 560, 190, "#EAF5EE", 1.0, 0.75, 4))
    for i, (x, y, w) in enumerate(((310, 370, 120), (310, 400, 90), (660, 760, 110), (660, 790, 70))):
        o.append(path(f"M{x},{y} l{w},0", stroke="#DDEFE4", stroke_width=5, opacity=0.6, stroke_linecap="round"))
    o.append(rect(300, 842, 480, 16, "#B08060"))
    # wainscot and floor
    o.append(rect(0, 940, W, 200, "#C9946A"))
    o.append(rect(0, 940, W, 16, "#8A5A3A"))
    o.append(floor_boards(d, 1140, 1920, 540, "#C08A5E"))
    # lectern with a crystal ball
    o.append(path("M400,1000 L680,1000 L660,1260 L420,1260 Z", fill="#8A5A3A", stroke="#5A3A22", stroke_width=5))
    o.append(rect(380, 980, 320, 40, "#A8704A", rx=8, stroke="#5A3A22", stroke_width=4))
    o.append(path("M470,980 L610,980 L590,950 L490,950 Z", fill=P.GOLD, stroke=P.GOLD_DEEP, stroke_width=3))
    o.append(glow(d, 540, 880, 240, "#A8E0FF", 0.8))
    o.append(circle(540, 880, 78, d.rad([(0, "#FFFFFF"), (0.4, "#BFE8FF"), (1, "#6A9AE8")], 0.38, 0.35, 0.7),
                    stroke="#4A7AC8", stroke_width=4))
    o.append(sparkle(520, 860, 20, "#FFFFFF"))
    # tiered desks, nearer rows are lower and larger
    for row, (y, s) in enumerate(((1330, 0.75), (1520, 0.9), (1740, 1.1))):
        o.append(rect(0, y - 30 * s, W, 40 * s, "#A87450"))
        for k in range(-1, 4):
            x = 60 + k * 330 + (row % 2) * 160
            o.append(rect(x, y - 60 * s, 260 * s, 60 * s, "#B8825A", rx=10, stroke="#6A4028", stroke_width=4))
            o.append(rect(x + 20 * s, y - 74 * s, 90 * s, 18 * s, rng.choice(("#6B4FA0", "#3E6FB0", "#B84E74")), rx=4))
    o.append(vignette(d, strength=0.15))
    return o


def corridor(d, rng):
    vx, vy = 540, 980
    o = [rect(0, 0, W, H, "#E8D6BC")]
    # ceiling
    o.append(poly([(0, 0), (W, 0), (700, 760), (380, 760)], "#CDB896"))
    for t in (0.0, 0.3, 0.55, 0.75, 0.9):
        ya = 0 + 760 * t
        xa, xb = 380 * t, W - 380 * t
        o.append(path(f"M{f(xa)},{f(ya + 120 * (1 - t))} Q{f(540)},{f(ya - 80 * (1 - t))} {f(xb)},{f(ya + 120 * (1 - t))}",
                      stroke="#B09870", stroke_width=f(22 * (1 - t) + 4)))
    # far wall with a window of light
    o.append(rect(380, 760, 320, 440, "#F0E0C6"))
    o.append(arch_window(d, 470, 820, 140, 300, sky(d, "day", 470, 820, 140, 300), panes=False))
    # left wall: tall arched windows in perspective
    o.append(poly([(0, 0), (380, 760), (380, 1200), (0, 1920)], "#E2CCAA"))
    for t0, t1 in ((0.02, 0.3), (0.42, 0.62), (0.72, 0.84)):
        def L(t, v):
            x = 380 * t
            ytop = 760 * t
            ybot = 1920 - 720 * t
            return x, ytop + (ybot - ytop) * v
        a0, a1 = L(t0, 0.18), L(t1, 0.18)
        b0, b1 = L(t0, 0.62), L(t1, 0.62)
        mid = L((t0 + t1) / 2, 0.1)
        o.append(path(f"M{f(b0[0])},{f(b0[1])} L{f(a0[0])},{f(a0[1])} Q{f(mid[0])},{f(mid[1] - 40 * (1 - t0))} {f(a1[0])},{f(a1[1])} "
                      f"L{f(b1[0])},{f(b1[1])} Z", fill="#CFE8FA", stroke="#B8A080", stroke_width=f(14 * (1 - t0) + 3)))
        o.append(path(f"M{f((a0[0] + a1[0]) / 2)},{f((a0[1] + a1[1]) / 2 - 20)} L{f((b0[0] + b1[0]) / 2)},{f((b0[1] + b1[1]) / 2)}",
                      stroke="#B8A080", stroke_width=f(8 * (1 - t0) + 2)))
        # sunlight patch on the floor
        fx0 = 380 * t0 + 300 * (1 - t0)
        fy0 = 1920 - 720 * t0
        fx1 = 380 * t1 + 300 * (1 - t1)
        fy1 = 1920 - 720 * t1
        o.append(poly([(fx0 + 80, fy0 - 40), (fx1 + 60, fy1 - 10), (fx1 + 220 * (1 - t1) + 60, fy1 - 10),
                       (fx0 + 420 * (1 - t0) + 80, fy0 - 40)], "#FFF3C4", opacity=0.55))
        o.append(poly([a0, a1, (fx1 + 60, fy1 - 10), (fx0 + 80, fy0 - 40)], "#FFF6D8", opacity=0.13))
    # right wall with portraits of former headmasters
    o.append(poly([(W, 0), (700, 760), (700, 1200), (W, 1920)], "#D8C09C"))
    for t0, t1, hue in ((0.08, 0.32, "#6B4FA0"), (0.44, 0.6, "#3E6FB0"), (0.7, 0.8, "#A0503A")):
        def R(t, v):
            x = W - 380 * t
            ytop = 760 * t
            ybot = 1920 - 720 * t
            return x, ytop + (ybot - ytop) * v
        q = [R(t0, 0.22), R(t1, 0.22), R(t1, 0.46), R(t0, 0.46)]
        o.append(poly(q, P.GOLD_DEEP, stroke="#7A5A2A", stroke_width=4))
        inner = [((q[0][0] * 0.88 + q[2][0] * 0.12), (q[0][1] * 0.88 + q[2][1] * 0.12)),
                 ((q[1][0] * 0.88 + q[3][0] * 0.12), (q[1][1] * 0.88 + q[3][1] * 0.12)),
                 ((q[2][0] * 0.88 + q[0][0] * 0.12), (q[2][1] * 0.88 + q[0][1] * 0.12)),
                 ((q[3][0] * 0.88 + q[1][0] * 0.12), (q[3][1] * 0.88 + q[1][1] * 0.12))]
        o.append(poly(inner, P.darken(hue, 0.35)))
        cx = sum(p[0] for p in inner) / 4
        cy = sum(p[1] for p in inner) / 4
        sc = (1 - t0)
        o.append(ellipse(cx, cy - 10 * sc, 26 * sc, 32 * sc, "#E8C8B0", opacity=0.85))
        o.append(ellipse(cx, cy + 50 * sc, 50 * sc, 30 * sc, hue, opacity=0.9))
    # floor
    o.append(poly([(380, 1200), (700, 1200), (W, 1920), (0, 1920)], "#C8B08C"))
    for i in range(1, 9):
        y = 1200 + (720) * (i / 9) ** 1.6
        t = (y - 1200) / 720
        o.append(path(f"M{f(380 - 380 * t)},{f(y)} L{f(700 + 380 * t)},{f(y)}", stroke="#AE966E", stroke_width=3))
    for k in range(-3, 4):
        o.append(path(f"M{540 + k * 50},1200 L{540 + k * 420},1920", stroke="#AE966E", stroke_width=3))
    o.append(vignette(d, strength=0.25))
    return o


def library_night(d, rng):
    o = [rect(0, 0, W, H, "#2A2450")]
    # big window with the night sky
    inner = (sky(d, "night", 300, 120, 480, 900) + stars(d, rng, 60, 300, 120, 780, 1000, 4)
             + moon(d, 640, 300, 54))
    o.append(arch_window(d, 300, 140, 480, 860, inner, frame="#8A6A9A", frame_dark="#4A3A6A"))
    o.append(path("M300,1000 L120,1700 L960,1700 L780,1000 Z", fill="#BFD4FF", opacity=0.05))
    # shelves rising to the ceiling
    o.append(bookshelf(d, rng, -20, 0, 300, 1420, rows=9, wood="#5A3A30", dim=0.35))
    o.append(bookshelf(d, rng, 800, 0, 300, 1420, rows=9, wood="#5A3A30", dim=0.35))
    # spiral staircase on the right
    for i in range(14):
        a = i * 0.8
        y = 1300 - i * 80
        x = 870 + math.cos(a) * 120
        o.append(ellipse(x, y, 80, 16, "#7A5238", stroke="#3A2418", stroke_width=3, opacity=0.95))
    o.append(rect(860, 180, 20, 1140, "#4A3024"))
    o.append(path("M" + " L".join(f"{f(870 + math.cos(i * 0.4) * 150)},{f(1260 - i * 40)}" for i in range(28)),
                  stroke=P.GOLD_DEEP, stroke_width=6, opacity=0.9))
    # floor and the long table
    o.append(rect(0, 1420, W, 500, "#3A2A3A"))
    o.append(path("M120,1240 L960,1240 L1040,1400 L40,1400 Z", fill="#7A4E36", stroke="#3A2418", stroke_width=5))
    o.append(rect(40, 1400, 1000, 40, "#5A3424"))
    for x in (120, 960):
        o.append(rect(x - 20, 1440, 40, 400, "#4A2A1E"))
    for x, s in ((260, 1.0), (540, 1.2), (820, 1.0)):
        o.append(glow(d, x, 1120, 260 * s, "#FFC870", 0.55))
        o.append(rect(x - 14, 1150, 28, 90, "#F6EAD0", rx=6))
        o.append(path(f"M{x},1150 q-16,-30 0,-60 q16,30 0,60 Z", fill="#FFD870"))
        o.append(circle(x, 1128, 10, "#FFFFFF"))
        o.append(rect(x - 36, 1230, 72, 16, P.GOLD_DEEP, rx=6))
    for x, y, c in ((330, 1226, "#6B4FA0"), (700, 1220, "#3E6FB0")):
        o.append(rect(x, y, 120, 20, c, rx=3))
        o.append(rect(x + 6, y - 16, 110, 18, "#F6EAD0", rx=3))
    # floating books and motes
    for x, y, a in ((420, 760, -15), (680, 640, 12), (240, 560, 8)):
        o.append(group([rect(-40, -28, 80, 56, "#B84E74", rx=4), rect(-36, -24, 72, 48, "#F6EAD0", rx=3),
                        path("M0,-24 L0,24", stroke="#B8A080", stroke_width=2)], transform=f"translate({x},{y}) rotate({a})"))
        o.append(glow(d, x, y, 90, "#FFE0A0", 0.25))
    for i in range(40):
        o.append(circle(rng.uniform(100, 980), rng.uniform(300, 1300), rng.uniform(2, 4), "#FFE6A0",
                        opacity=round(rng.uniform(0.3, 0.8), 2)))
    o.append(vignette(d, strength=0.4))
    return o


def dorm_night(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#3E3A6A"), (1, "#2A2650")], 0, 0, 0, 1))]
    for x in range(0, W, 90):
        o.append(rect(x, 0, 44, 1160, "#463F74", opacity=0.5))
    # window with the moon and the clock tower far away
    inner = (sky(d, "night", 110, 260, 480, 640) + stars(d, rng, 40, 110, 260, 590, 760, 3) + moon(d, 470, 380, 56, False)
             + path("M180,900 L180,640 L200,600 L220,640 L220,900 Z", fill="#1E1A3A")
             + circle(200, 680, 14, "#FFE6A0", opacity=0.8) + silhouette_towers(d, 860, "#1A1634", lit="#FFD88A", rng=rng))
    o.append(rect_window(d, 110, 260, 480, 640, inner, frame="#8C86B0", frame_dark="#4A4470"))
    for x0, sx in ((60, 1), (640, -1)):
        o.append(path(f"M{x0},220 L{x0 + sx * 120},220 Q{x0 + sx * 60},600 {x0 + sx * 90},960 L{x0},960 Z",
                      fill="#6A5AA0", stroke="#3E3470", stroke_width=4))
    o.append(rect(40, 200, 640, 24, "#8C86B0", rx=10))
    o.append(path("M200,900 L40,1600 L700,1600 L560,900 Z", fill="#CFD8FF", opacity=0.06))
    # desk with a glowing lamp
    o.append(glow(d, 470, 990, 360, "#FFC870", 0.55))
    o.append(rect(60, 1060, 600, 40, "#8A5A3A", stroke="#4A2A1A", stroke_width=4))
    o.append(rect(80, 1100, 36, 320, "#6A4028"))
    o.append(rect(600, 1100, 36, 320, "#6A4028"))
    o.append(rect(400, 1100, 200, 160, "#7A4E36", stroke="#4A2A1A", stroke_width=3))
    o.append(path("M470,1060 L470,960 L520,930", stroke="#4A4470", stroke_width=10, stroke_linecap="round"))
    o.append(path("M480,900 L580,900 L560,960 L500,960 Z", fill="#F6E6B8", stroke="#8A7A50", stroke_width=3))
    o.append(rect(150, 1010, 60, 50, "#3E6FB0", rx=3))
    o.append(rect(215, 1020, 50, 40, "#B84E74", rx=3))
    o.append(rect(140, 1040, 140, 20, "#6B4FA0", rx=3))
    # bed on the right
    o.append(rect(700, 980, 380, 140, "#7A5A9A", rx=20))
    o.append(rect(690, 1080, 400, 260, "#8A6AB0", rx=24, stroke="#4A3A6A", stroke_width=4))
    o.append(path("M700,1130 Q880,1080 1080,1140 L1080,1330 L700,1330 Z", fill="#A58ACB"))
    o.append(ellipse(800, 1060, 80, 36, "#E8E0F6"))
    o.append(rect(690, 1330, 400, 70, "#5A3A30"))
    # suitcase on the floor
    o.append(rect(0, 1380, W, 540, "#3A3052"))
    o.append(rect(160, 1300, 260, 170, "#B0603A", rx=18, stroke="#6A3018", stroke_width=5))
    o.append(path("M240,1300 L240,1270 L340,1270 L340,1300", stroke="#6A3018", stroke_width=10))
    o.append(path("M160,1380 L420,1380", stroke=P.GOLD_DEEP, stroke_width=8))
    o.append(vignette(d, strength=0.45))
    return o


def lake_sunset(d, rng):
    o = [sky(d, "sunset", 0, 0, W, 1000)]
    o.append(glow(d, 540, 900, 520, "#FFE0A0", 0.8))
    o.append(circle(540, 900, 90, "#FFE8B0"))
    o.append(cloud(220, 420, 1.1, "#FFC8D0", 0.6))
    o.append(cloud(860, 300, 0.9, "#FFC0C8", 0.5))
    o.append(cloud(700, 640, 0.7, "#FFD6C0", 0.55))
    # far hills with the academy spires
    o.append(path("M0,900 Q200,760 420,860 Q560,820 700,870 Q900,780 1080,860 L1080,1000 L0,1000 Z", fill="#8A6AA8"))
    o.append(rect(730, 770, 210, 100, "#6A4A8A"))
    for x, h in ((740, 200), (800, 290), (866, 230), (910, 170)):
        o.append(rect(x, 870 - h, 36, h, "#6A4A8A"))
        o.append(poly([(x - 8, 870 - h), (x + 18, 870 - h - 70), (x + 44, 870 - h)], "#5E4080"))
        o.append(rect(x + 13, 870 - h + 30, 10, 16, "#FFD88A", rx=5, opacity=0.85))
    for x in (760, 790, 840, 890):
        o.append(rect(x, 800, 10, 14, "#FFD88A", rx=4, opacity=0.8))
    o.append(path("M0,960 Q300,900 600,950 Q840,990 1080,940 L1080,1000 L0,1000 Z", fill="#6E5290"))
    # water with the reflected sky
    o.append(rect(0, 990, W, 930, d.lin([(0, "#F0A8B8"), (0.35, "#B88AC0"), (1, "#5A4A8A")], 0, 0, 0, 1)))
    o.append(path("M440,1000 L640,1000 L760,1920 L320,1920 Z", fill="#FFE4B0", opacity=0.3))
    for i in range(40):
        y = 1010 + (i / 40) ** 1.5 * 900
        w = rng.uniform(40, 160) * (1 + (y - 1000) / 600)
        x = rng.uniform(0, W)
        o.append(path(f"M{f(x - w / 2)},{f(y)} L{f(x + w / 2)},{f(y)}", stroke="#FFE8D0", stroke_width=3,
                      opacity=round(rng.uniform(0.3, 0.7), 2)))
    # wooden pier
    o.append(poly([(380, 1130), (470, 1130), (560, 1920), (80, 1920)], "#9A6A48", stroke="#5A3A24", stroke_width=4))
    for i in range(14):
        t = (i / 14) ** 1.4
        y = 1130 + 790 * t
        xa = 380 + (80 - 380) * t
        xb = 470 + (560 - 470) * t
        o.append(path(f"M{f(xa)},{f(y)} L{f(xb)},{f(y)}", stroke="#5A3A24", stroke_width=3))
    for t in (0.0, 0.3, 0.6):
        y = 1130 + 790 * t
        for xa in (380 + (80 - 380) * t, 470 + (560 - 470) * t):
            o.append(rect(xa - 6 - 6 * t, y - 60 - 40 * t, 12 + 12 * t, 80 + 60 * t, "#6A4630"))
    # reeds
    for x0 in (820, 900, 980, 1040, 40, 110):
        for k in range(4):
            x = x0 + k * 10
            h = rng.uniform(180, 320)
            o.append(path(f"M{x},1920 Q{x + 12},{1920 - h / 2} {x + rng.uniform(-20, 30):.0f},{1920 - h:.0f}",
                          stroke="#4A3A5A", stroke_width=5))
            if k % 2 == 0:
                o.append(ellipse(x + 6, 1920 - h + 10, 7, 26, "#6A4A5A"))
    o.append(vignette(d, strength=0.2))
    return o


def training_hall(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#2E2A6A"), (0.6, "#4A3A8A"), (1, "#2A2458")], 0, 0, 0, 1))]
    for x in (120, 400, 680, 960):
        o.append(arch_window(d, x - 80, 180, 160, 560, rect(x - 80, 180, 160, 560, "#8AB8F0") + glow(d, x, 400, 200, "#FFFFFF", 0.5),
                             frame="#6A5AA8", frame_dark="#3A2E70"))
    for x in (260, 540, 820):
        o.append(rect(x - 40, 100, 80, 1100, d.lin([(0, "#5A4A9A"), (0.5, "#7A6AC0"), (1, "#4A3A8A")], 0, 0, 1, 0)))
        o.append(rect(x - 56, 1160, 112, 60, "#3A2E70"))
        o.append(rect(x - 56, 90, 112, 40, "#3A2E70"))
    o.append(rect(0, 1200, W, 720, d.lin([(0, "#3A3080"), (1, "#1E1A50")], 0, 0, 0, 1)))
    o.append(glow(d, 540, 1460, 620, "#7AD8FF", 0.45))
    o.append(magic_circle(d, 540, 1460, 500, "#9FE8FF", 0.36, 0.95, 8))
    o.append(magic_circle(d, 540, 1460, 300, "#E8B8FF", 0.36, 0.8, 6))
    for i in range(8):
        x = rng.uniform(80, 1000)
        o.append(path(f"M{f(x)},1500 L{f(x)},{f(rng.uniform(600, 1100))}", stroke="#BFF0FF", stroke_width=3, opacity=0.35))
    colours = ["red", "orange", "yellow", "green", "blue", "purple"]
    for i, (x, y) in enumerate(((170, 520), (900, 460), (300, 880), (780, 820), (560, 360), (140, 1100), (950, 1060))):
        k = colours[i % 6]
        if i % 2 == 0:
            o.append(candy_float(d, x, y, 1.1, k))
        else:
            o.append(bubble_float(d, x, y, 52, k))
    for i in range(26):
        o.append(sparkle(rng.uniform(60, 1020), rng.uniform(200, 1300), rng.uniform(8, 18), "#FFFFFF",
                         opacity=round(rng.uniform(0.5, 1.0), 2)))
    o.append(vignette(d, strength=0.35))
    return o


def clocktower_night(d, rng):
    o = [sky(d, "night")]
    o.append(stars(d, rng, 220, 0, 0, W, 1100, 12))
    o.append(milky_way(d, -100, 900, 1180, 120, rng))
    # the great clock face behind
    cx, cy, r = 760, 560, 380
    o.append(circle(cx, cy, r + 40, "#3A3470", stroke="#5A5098", stroke_width=10))
    o.append(circle(cx, cy, r, d.rad([(0, "#FFF6DC"), (1, "#E8D8B0")]), stroke=P.GOLD_DEEP, stroke_width=12, opacity=0.92))
    for i in range(12):
        a = math.radians(i * 30)
        o.append(path(f"M{f(cx + math.sin(a) * r * 0.82)},{f(cy - math.cos(a) * r * 0.82)} L{f(cx + math.sin(a) * r * 0.94)},{f(cy - math.cos(a) * r * 0.94)}",
                      stroke="#5A4A3A", stroke_width=12 if i % 3 == 0 else 6))
    o.append(path(f"M{cx},{cy} L{cx - 120},{cy - 200}", stroke="#3A2E2A", stroke_width=16, stroke_linecap="round"))
    o.append(path(f"M{cx},{cy} L{cx + 40},{cy - 300}", stroke="#3A2E2A", stroke_width=10, stroke_linecap="round"))
    o.append(circle(cx, cy, 22, P.GOLD_DEEP))
    # the academy below, lit
    o.append(path("M0,1080 L1080,1080 L1080,1300 L0,1300 Z", fill="#1E1A44"))
    for i in range(90):
        o.append(circle(rng.uniform(0, W), rng.uniform(1100, 1280), rng.uniform(2, 4.5), "#FFD88A",
                        opacity=round(rng.uniform(0.5, 1.0), 2)))
    o.append(silhouette_towers(d, 1140, "#262052", lit="#FFD88A", rng=rng))
    # platform and railing
    o.append(rect(0, 1300, W, 620, d.lin([(0, "#4A4278"), (1, "#2A2450")], 0, 0, 0, 1)))
    o.append(rect(0, 1160, W, 26, "#6A62A0"))
    for x in range(10, W, 64):
        o.append(path(f"M{x + 14},1186 Q{x + 4},1240 {x + 14},1300 L{x + 30},1300 Q{x + 40},1240 {x + 30},1186 Z", fill="#5A5290"))
    o.append(rect(0, 1290, W, 24, "#6A62A0"))
    for k in range(8):
        o.append(path(f"M{k * 160},1314 L{k * 160 - 200},1920", stroke="#3A3468", stroke_width=3))
    o.append(vignette(d, strength=0.35))
    return o


def cafeteria(d, rng, crowd=()):
    o = [rect(0, 0, W, H, d.lin([(0, "#FFF0DC"), (1, "#F6DCC0")], 0, 0, 0, 1))]
    # stained glass windows
    glass = ["#F29BB5", "#9CCBF0", "#F2C46D", "#9ED9C7", "#B9A7E6"]
    for x in (60, 400, 740):
        inner = [rect(x, 140, 280, 620, "#CFE6FA")]
        for j in range(6):
            for k in range(3):
                inner.append(rect(x + k * 94, 140 + j * 104, 94, 104, glass[(j + k + x // 100) % 5], opacity=0.8))
        inner.append(circle(x + 140, 300, 70, "#FFF6C8", opacity=0.7))
        o.append(arch_window(d, x, 140, 280, 620, "".join(inner), frame="#8A5A3A", frame_dark="#5A3424"))
    o.append(path("M100,760 L0,1300 L300,1300 L300,760 Z", fill="#FFE8C8", opacity=0.25))
    o.append(path("M760,760 L760,1300 L1080,1300 L1000,760 Z", fill="#FFE8C8", opacity=0.25))
    # serving counter with bread and pastries
    o.append(rect(0, 900, W, 60, "#C9946A"))
    o.append(rect(0, 960, W, 200, "#A8704A", stroke="#6A4028", stroke_width=4))
    for i in range(9):
        x = 60 + i * 118
        kind = i % 3
        if kind == 0:
            o.append(ellipse(x, 880, 50, 30, "#D8A058", stroke="#8A5A2A", stroke_width=3))
            o.append(path(f"M{x - 30},874 l20,-12 M{x - 4},870 l20,-12 M{x + 22},872 l14,-10", stroke="#F6D8A0", stroke_width=4))
        elif kind == 1:
            o.append(rect(x - 40, 850, 80, 50, "#FFF0F4", rx=8, stroke="#D08AA0", stroke_width=3))
            o.append(rect(x - 40, 850, 80, 16, "#F29BB5", rx=6))
            o.append(circle(x, 842, 10, "#E0425E"))
        else:
            o.append(circle(x, 870, 34, "#E8B070", stroke="#8A5A2A", stroke_width=3))
            o.append(circle(x, 870, 14, "#F6E0C0"))
    # long tables in front, the students between them and the counter
    o.append(floor_boards(d, 1160, 1920, 540, "#D0A07A"))
    o += crowd
    o.append(path("M80,1320 L1000,1320 L1080,1500 L0,1500 Z", fill="#B8825A", stroke="#6A4028", stroke_width=5))
    for x, c in ((200, "#FFFFFF"), (480, "#FFFFFF"), (800, "#FFFFFF")):
        o.append(ellipse(x, 1400, 80, 26, c, stroke="#C8B8A8", stroke_width=3))
        o.append(ellipse(x, 1394, 40, 14, rng.choice(("#F2C46D", "#9ED9C7", "#F29BB5"))))
    o.append(rect(0, 1500, W, 40, "#7A4E36"))
    o.append(vignette(d, strength=0.12))
    return o


def greenhouse(d, rng):
    o = [sky(d, "day")]
    o.append(glow(d, 300, 200, 500, "#FFFFFF", 0.6))
    # the glass dome's iron frame
    for k in range(-6, 7):
        o.append(path(f"M{540 + k * 160},1300 Q{540 + k * 110},300 540,-100", stroke="#F4F4FA", stroke_width=10, opacity=0.9))
    for y in (200, 420, 640, 860, 1080):
        o.append(path(f"M-40,{y + 120} Q540,{y - 120} 1120,{y + 120}", stroke="#F4F4FA", stroke_width=8, opacity=0.85))
    o.append(rect(0, 0, W, 1300, "#DFF4FF", opacity=0.18))
    for i in range(6):
        x = 120 + i * 180
        o.append(poly([(x, 0), (x + 90, 0), (x + 300, 1400), (x + 160, 1400)], "#FFFDE8", opacity=0.14))
    # ground and path
    o.append(rect(0, 1180, W, 740, "#8CC48A"))
    o.append(path("M460,1180 L620,1180 L860,1920 L220,1920 Z", fill="#D8C8A8"))
    # plants
    for x, y, s, c in ((120, 1260, 1.3, "#5CAF6A"), (960, 1240, 1.4, "#4E9E5E"), (300, 1200, 0.8, "#6FBF7A"),
                       (780, 1200, 0.85, "#6FBF7A")):
        for a in (-50, -20, 10, 40, 70, -80):
            ang = math.radians(a - 90)
            lx, ly = x + math.cos(ang) * 220 * s, y + math.sin(ang) * 220 * s
            o.append(path(f"M{x},{y} Q{f((x + lx) / 2 - 40 * s)},{f((y + ly) / 2)} {f(lx)},{f(ly)} "
                          f"Q{f((x + lx) / 2 + 40 * s)},{f((y + ly) / 2 + 20 * s)} {x},{y} Z", fill=c,
                          stroke=P.darken(c, 0.35), stroke_width=3))
    # glowing flowers
    for (x, y, c) in ((200, 1020, "#7AE8FF"), (360, 1100, "#FF9AD8"), (700, 1060, "#FFE070"), (880, 980, "#7AE8FF"),
                      (540, 1140, "#C8A0FF"), (980, 1120, "#FF9AD8"), (80, 1140, "#FFE070")):
        o.append(path(f"M{x},{y + 20} L{x},{y + 200}", stroke="#3E8A55", stroke_width=6))
        o.append(glow(d, x, y, 110, c, 0.55))
        for k in range(6):
            a = math.radians(k * 60)
            o.append(ellipse(x + math.cos(a) * 20, y + math.sin(a) * 20, 17, 17, c, opacity=0.95))
        o.append(circle(x, y, 12, "#FFFFFF"))
    # mushrooms
    for x, y, s in ((640, 1300, 1.0), (700, 1330, 0.7), (360, 1320, 0.8)):
        o.append(rect(x - 14 * s, y - 40 * s, 28 * s, 50 * s, "#FFF4E0", rx=10 * s))
        o.append(path(f"M{f(x - 60 * s)},{f(y - 36 * s)} Q{x},{f(y - 120 * s)} {f(x + 60 * s)},{f(y - 36 * s)} Z", fill="#E0506A",
                      stroke="#8A2A3A", stroke_width=3))
        for dx in (-24, 8, 30):
            o.append(circle(x + dx * s, y - 66 * s, 8 * s, "#FFFFFF"))
    # hanging vines
    for x in (60, 260, 820, 1020):
        dd = f"M{x},0"
        for j in range(8):
            dd += f" q{30 if j % 2 else -30},50 0,100"
        o.append(path(dd, stroke="#4E9E5E", stroke_width=6))
        for j in range(8):
            o.append(ellipse(x + (14 if j % 2 else -14), 50 + j * 100, 18, 10, "#6FBF7A",
                             transform=f"rotate({30 if j % 2 else -30} {x} {50 + j * 100})"))
    for i in range(30):
        o.append(circle(rng.uniform(60, 1020), rng.uniform(300, 1250), rng.uniform(2, 5), "#FFFBD0",
                        opacity=round(rng.uniform(0.4, 0.9), 2)))
    o.append(vignette(d, strength=0.15))
    return o


def council_room(d, rng, sunset=False):
    wall = ("#E8D8E8", "#D2BCD6") if not sunset else ("#F0C8B8", "#D8A8A8")
    o = [rect(0, 0, W, H, d.lin([(0, wall[0]), (1, wall[1])], 0, 0, 0, 1))]
    o.append(rect(0, 0, W, 90, "#6A4A6A"))
    kind = "sunset" if sunset else "day"
    for x in (60, 820):
        inner = sky(d, kind, x, 180, 200, 600) + cloud(x + 100, 320, 0.5, "#FFFFFF" if not sunset else "#FFC8C0")
        o.append(rect_window(d, x, 180, 200, 600, inner, frame="#F6EEF6", frame_dark="#8A6A8A"))
    # banner with the academy crest
    o.append(path("M380,120 L700,120 L700,760 L540,840 L380,760 Z", fill="#5A3A8A", stroke="#3A2060", stroke_width=6))
    o.append(path("M400,140 L680,140", stroke=P.GOLD, stroke_width=8))
    o.append(path("M460,300 L620,300 L620,460 Q620,560 540,600 Q460,560 460,460 Z", fill=P.GOLD, stroke=P.GOLD_DEEP, stroke_width=6))
    o.append(poly(star_points(540, 430, 60, 26), "#FFFFFF"))
    o.append(rect(360, 100, 360, 24, P.GOLD_DEEP, rx=10))
    # bookshelf and file stacks
    o.append(bookshelf(d, rng, 760, 820, 300, 440, rows=3, wood="#6A4028"))
    o.append(bookshelf(d, rng, 20, 820, 300, 440, rows=3, wood="#6A4028"))
    o.append(rect(0, 1260, W, 660, d.lin([(0, "#8A5A6A"), (1, "#5A3A4A")], 0, 0, 0, 1)))
    # the long meeting table in perspective
    o.append(poly([(400, 1080), (680, 1080), (1000, 1700), (80, 1700)], "#8A5A3A", stroke="#4A2A1A", stroke_width=5))
    o.append(poly([(80, 1700), (1000, 1700), (1000, 1740), (80, 1740)], "#6A4028"))
    for t in (0.15, 0.45, 0.8):
        y = 1080 + 620 * t
        xl = 400 - 320 * t
        xr = 680 + 320 * t
        s = 0.5 + t
        for x in (xl - 60 * s, xr + 60 * s):
            o.append(rect(x - 40 * s, y - 130 * s, 80 * s, 150 * s, "#5A3A8A", rx=14 * s))
        o.append(rect(xl + 40 * s, y - 20 * s, 100 * s, 60 * s, "#F8F4EC", rx=4, stroke="#C8B8A0", stroke_width=2))
        o.append(rect(xr - 140 * s, y - 20 * s, 100 * s, 60 * s, "#F8F4EC", rx=4, stroke="#C8B8A0", stroke_width=2))
    for k in range(5):
        o.append(rect(470, 1130 - k * 14, 140, 16, "#FFFFFF" if k % 2 else "#F2ECE0", rx=2, stroke="#C8B8A0", stroke_width=2))
    o.append(vignette(d, strength=0.18))
    return o


def forest_night(d, rng, moonlit=False):
    o = [rect(0, 0, W, H, d.lin([(0, "#1A1638"), (0.6, "#2E2658"), (1, "#1A1438")], 0, 0, 0, 1))]
    if moonlit:
        o.append(moon(d, 760, 260, 70, False))
        o.append(poly([(700, 300), (820, 300), (900, 1900), (300, 1900)], "#E8E0FF", opacity=0.08))
    o.append(stars(d, rng, 40, 0, 0, W, 500, 3))
    # layers of ancient trees, far to near
    for layer, (col, n, wmin, wmax) in enumerate((("#2E2860", 9, 40, 70), ("#241E4E", 6, 70, 110), ("#17123A", 4, 120, 190))):
        for i in range(n):
            x = rng.uniform(-40, 1120)
            w = rng.uniform(wmin, wmax)
            o.append(path(f"M{f(x - w / 2)},1920 C{f(x - w / 2 + 10)},1200 {f(x - w / 3)},600 {f(x - w / 4)},-20 "
                          f"L{f(x + w / 4)},-20 C{f(x + w / 3)},600 {f(x + w / 2 - 10)},1200 {f(x + w / 2)},1920 Z", fill=col))
            if layer == 2:
                o.append(path(f"M{f(x - w / 2)},1700 Q{f(x - w)},1800 {f(x - w * 1.4)},1920 L{f(x + w * 1.4)},1920 Q{f(x + w)},1800 {f(x + w / 2)},1700 Z",
                              fill=col))
        # fog band after each layer
        fy = 900 + layer * 260
        o.append(ellipse(540, fy, 900, 160, "#C8B0F0", opacity=0.22, filter=d.blur(50)))
    # the watching lights far away
    o.append(glow(d, 560, 980, 60, "#FFE070", 0.5))
    o.append(ellipse(540, 980, 8, 5, "#FFF2A0"))
    o.append(ellipse(580, 980, 8, 5, "#FFF2A0"))
    for i in range(40):
        x, y = rng.uniform(40, 1040), rng.uniform(500, 1700)
        o.append(glow(d, x, y, 26, "#D8FF9A", 0.7))
        o.append(circle(x, y, 3, "#F4FFD0"))
    o.append(rect(0, 1500, W, 420, "#C8B0F0", opacity=0.12))
    o.append(vignette(d, strength=0.5))
    return o


def festival_night(d, rng, crowd=()):
    o = [sky(d, "night")]
    o.append(stars(d, rng, 80, 0, 0, W, 800, 4))
    for (x, y, r, c) in ((260, 300, 180, "#FFB0D0"), (800, 220, 220, "#B0E0FF"), (640, 560, 140, "#FFE08A")):
        o.append(glow(d, x, y, r * 1.2, c, 0.35))
        for i in range(28):
            a = math.radians(i * 360 / 28)
            o.append(path(f"M{f(x + math.cos(a) * r * 0.25)},{f(y + math.sin(a) * r * 0.25)} L{f(x + math.cos(a) * r)},{f(y + math.sin(a) * r)}",
                          stroke=c, stroke_width=4, stroke_linecap="round", opacity=0.9))
            o.append(circle(x + math.cos(a) * r * 1.08, y + math.sin(a) * r * 1.08, 5, "#FFFFFF", opacity=0.9))
    o.append(silhouette_towers(d, 1000, "#2A2458", lit="#FFD88A", rng=rng))
    # strings of lanterns
    for y0, n in ((700, 7), (820, 6)):
        o.append(path(f"M-20,{y0} Q540,{y0 + 140} 1100,{y0}", stroke="#3A2A3A", stroke_width=3))
        for i in range(n):
            t = (i + 0.5) / n
            x = -20 + 1120 * t
            y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * (y0 + 140) + t * t * y0 + 40
            o.append(glow(d, x, y, 80, "#FFC070", 0.5))
            o.append(lantern(x, y, 1.0, rng.choice(("#F27A5A", "#F2B84A", "#E2607A"))))
    # stalls
    o.append(rect(0, 1100, W, 820, "#4A3A5A"))
    for x0, c in ((0, "#E2607A"), (380, "#3E6FB0"), (760, "#F2B84A")):
        o.append(rect(x0 + 20, 1010, 300, 240, "#7A4E36"))
        o.append(glow(d, x0 + 170, 1130, 200, "#FFD08A", 0.45))
        for k in range(6):
            o.append(path(f"M{x0 + k * 56},960 L{x0 + 56 + k * 56},960 L{x0 + 56 + k * 56},1020 Q{x0 + 28 + k * 56},1050 {x0 + k * 56},1020 Z",
                          fill=c if k % 2 == 0 else "#FFF4E8"))
        o.append(rect(x0, 940, 340, 24, P.darken(c, 0.2)))
        o.append(rect(x0 + 20, 1200, 300, 50, "#A8704A"))
    # bunting
    o.append(path("M-20,560 Q540,660 1100,560", stroke="#F6EEF6", stroke_width=2))
    for i in range(16):
        t = (i + 0.5) / 16
        x = -20 + 1120 * t
        y = (1 - t) ** 2 * 560 + 2 * (1 - t) * t * 660 + t * t * 560
        o.append(poly([(x - 18, y), (x + 18, y), (x, y + 40)], ["#F29BB5", "#9CCBF0", "#F2C46D", "#9ED9C7"][i % 4]))
    o += crowd
    o.append(vignette(d, strength=0.3))
    return o


# ---- smaller scenes used behind album photos ----------------------------------

def kitchen(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#FFF4E6"), (1, "#F6DCC8")], 0, 0, 0, 1))]
    for y in range(600, 1100, 60):
        for x in range(0, W, 60):
            o.append(rect(x + 2, y + 2, 56, 56, "#FFFFFF" if (x + y) // 60 % 2 else "#F2E8F4"))
    o.append(rect_window(d, 340, 160, 400, 380, sky(d, "day", 340, 160, 400, 380) + cloud(540, 300, 0.6),
                         frame="#FFFFFF", frame_dark="#C8A8A8"))
    o.append(rect(0, 1100, W, 60, "#E8C8A8"))
    o.append(rect(0, 1160, W, 760, "#C8946A"))
    for x in range(0, W, 270):
        o.append(rect(x + 12, 1200, 246, 300, "#D8A87A", rx=10, stroke="#8A5A3A", stroke_width=4))
        o.append(circle(x + 135, 1240, 8, P.GOLD_DEEP))
    for x, c in ((120, "#F29BB5"), (880, "#9CCBF0")):
        o.append(rect(x - 40, 1000, 80, 100, c, rx=14))
        o.append(rect(x - 30, 980, 60, 24, P.lighten(c, 0.4), rx=6))
    o.append(path("M700,1000 L700,860 L760,860", stroke="#9A9AB0", stroke_width=10))
    for i in range(20):
        o.append(circle(rng.uniform(100, 980), rng.uniform(500, 1000), rng.uniform(2, 5), "#FFFFFF", opacity=0.8))
    return o


def snow_courtyard(d, rng):
    o = [sky(d, "rain")]
    o.append(_academy(d, 540, 1100, 1.0, colour="#F4F0F8", roof="#7A6AA8", lit="#FFE6A0"))
    o.append(path("M0,1060 Q540,980 1080,1060 L1080,1920 L0,1920 Z", fill="#F6F8FF"))
    for x in (150, 930):
        o.append(round_tree(d, rng, x, 1300, 1.2, "#E8EEF8"))
    o.append(path("M0,1300 Q540,1240 1080,1300", stroke="#D8E0F0", stroke_width=8))
    for i in range(220):
        o.append(circle(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(3, 9), "#FFFFFF", opacity=round(rng.uniform(0.6, 1.0), 2)))
    return o


def flower_field(d, rng):
    o = [sky(d, "day")]
    o.append(cloud(220, 260, 1.3))
    o.append(cloud(820, 380, 1.0))
    o.append(glow(d, 880, 160, 300, "#FFF6C8", 0.8))
    o.append(path("M0,980 Q400,860 1080,960 L1080,1920 L0,1920 Z", fill="#A8DC8A"))
    o.append(path("M0,1100 Q600,1020 1080,1100 L1080,1920 L0,1920 Z", fill="#8CCB72"))
    cols = ["#FFD23F", "#FF9AB8", "#FFFFFF", "#F08A4A", "#C8A0FF"]
    for i in range(420):
        y = rng.uniform(1000, 1920)
        s = 0.4 + (y - 1000) / 900 * 1.4
        x = rng.uniform(0, W)
        c = rng.choice(cols)
        o.append(circle(x, y, 9 * s, c))
        o.append(circle(x, y, 3.5 * s, "#E8A020" if c != "#FFD23F" else "#8A5A2A"))
    return o


def shop_front(d, rng):
    o = [sky(d, "day", 0, 0, W, 600)]
    o.append(rect(0, 300, W, 1620, "#F6E6D0"))
    o.append(rect(80, 480, 920, 700, "#FFF8EE", stroke="#B08060", stroke_width=8))
    for k in range(9):
        o.append(path(f"M{40 + k * 112},360 L{152 + k * 112},360 L{152 + k * 112},460 Q{96 + k * 112},500 {40 + k * 112},460 Z",
                      fill="#E26D98" if k % 2 == 0 else "#FFFFFF", stroke="#B84E74", stroke_width=2))
    o.append(rect(30, 330, 1020, 40, "#B84E74", rx=10))
    for j in range(3):
        o.append(rect(120, 600 + j * 180, 840, 16, "#B08060"))
        for i in range(8):
            x = 160 + i * 104
            c = rng.choice(("#F29BB5", "#9CCBF0", "#F2C46D", "#9ED9C7", "#B9A7E6"))
            o.append(rect(x, 520 + j * 180, 60, 80, c, rx=10))
            o.append(rect(x + 10, 506 + j * 180, 40, 18, P.lighten(c, 0.4), rx=6))
    o.append(rect(0, 1180, W, 740, "#D8C0A0"))
    return o


def crystal_room(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#E8F2FF"), (1, "#C8D8F8")], 0, 0, 0, 1))]
    o.append(glow(d, 540, 760, 700, "#FFFFFF", 0.9))
    for i in range(18):
        x = rng.uniform(0, W)
        h = rng.uniform(260, 700)
        w = rng.uniform(60, 140)
        y = 1920 if i % 2 else 0
        sgn = -1 if i % 2 else 1
        c = rng.choice(("#BFE8FF", "#D8C8FF", "#FFFFFF", "#A8D8F8"))
        o.append(poly([(x - w / 2, y), (x, y + sgn * h), (x + w / 2, y)], c, opacity=0.75, stroke="#8AB0E0", stroke_width=3))
        o.append(poly([(x - w / 6, y), (x, y + sgn * h * 0.9), (x + w / 8, y)], "#FFFFFF", opacity=0.5))
    for i in range(50):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(100, 1800), rng.uniform(6, 16), "#FFFFFF", opacity=0.9))
    return o


def window_seat(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#F6E8F4"), (1, "#E8D4E8")], 0, 0, 0, 1))]
    inner = sky(d, "sunset", 140, 200, 800, 900) + cloud(400, 500, 1.0, "#FFD0D8", 0.7) + cloud(820, 700, 0.7, "#FFC8D0", 0.6)
    o.append(arch_window(d, 140, 200, 800, 900, inner, frame="#FFFFFF", frame_dark="#C8A8C8"))
    o.append(rect(80, 1100, 920, 80, "#F6ECF6", stroke="#C8A8C8", stroke_width=4))
    o.append(rect(80, 1180, 920, 740, "#D8B8D8"))
    return o


def stage(d, rng):
    o = [rect(0, 0, W, H, "#1A1438")]
    o.append(path("M0,0 L260,0 Q200,700 120,1300 L0,1300 Z", fill="#8A2A4A"))
    o.append(path("M1080,0 L820,0 Q880,700 960,1300 L1080,1300 Z", fill="#8A2A4A"))
    for k in range(6):
        o.append(path(f"M{40 + k * 36},0 Q{20 + k * 30},700 {k * 20},1300", stroke="#6A1A3A", stroke_width=6))
        o.append(path(f"M{1040 - k * 36},0 Q{1060 - k * 30},700 {1080 - k * 20},1300", stroke="#6A1A3A", stroke_width=6))
    o.append(path("M0,0 L1080,0 L1080,150 Q540,240 0,150 Z", fill="#A8345A"))
    o.append(poly([(440, 0), (640, 0), (900, 1400), (180, 1400)], "#FFF6D8", opacity=0.25))
    o.append(ellipse(540, 1320, 420, 90, "#FFF6D8", opacity=0.35))
    o.append(rect(0, 1300, W, 80, "#6A4028"))
    o.append(rect(0, 1380, W, 540, "#120E28"))
    cols = ["#FF9AD8", "#9AE8FF", "#FFE070", "#B8FF9A"]
    for i in range(70):
        x = rng.uniform(0, W)
        y = rng.uniform(1450, 1900)
        c = rng.choice(cols)
        o.append(glow(d, x, y, 30, c, 0.6))
        o.append(path(f"M{f(x)},{f(y)} l{f(rng.uniform(-10, 10))},-34", stroke=c, stroke_width=7, stroke_linecap="round"))
    return o


# ---- backdrops for the login and mini-game scenes -------------------------------

def login(d, rng):
    o = [sky(d, "sunset", 0, 0, W, 1400)]
    o.append(stars(d, rng, 90, 0, 0, W, 700, 8))
    o.append(moon(d, 820, 280, 64))
    o.append(cloud(200, 620, 1.3, "#FFD0E0", 0.5))
    o.append(cloud(900, 760, 1.0, "#FFD6C8", 0.45))
    o.append(path("M0,1180 Q300,1060 540,1120 Q800,1180 1080,1080 L1080,1920 L0,1920 Z", fill="#7A5AA0"))
    o.append(_academy(d, 540, 1240, 1.05, colour="#EFE4F6", roof="#5A3E8A", lit="#FFE08A"))
    o.append(path("M0,1300 Q540,1210 1080,1300 L1080,1920 L0,1920 Z", fill=d.lin([(0, "#6A4E96"), (1, "#3A2A60")], 0, 0, 0, 1)))
    o.append(sakura_tree(d, rng, 60, 1560, 1.1))
    o.append(sakura_tree(d, rng, 1030, 1600, 1.0, flip=True))
    o.append(petals(rng, 60, 0, 0, W, H))
    for i in range(30):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(900, 1900), rng.uniform(6, 14), "#FFF0C0", opacity=0.7))
    o.append(vignette(d, strength=0.3))
    return o


def match3(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#FFE6F0"), (0.5, "#F6E0FF"), (1, "#E0F0FF")], 0, 0, 0, 1))]
    for j in range(14):
        for i in range(8):
            x = i * 150 + (75 if j % 2 else 0)
            y = j * 150
            if (i + j) % 3 == 0:
                o.append(circle(x, y, 10, "#FFFFFF", opacity=0.6))
            elif (i + j) % 3 == 1:
                o.append(heart(x, y, 26, "#F7B8CB", opacity=0.35))
            else:
                o.append(poly(star_points(x, y, 14, 6), "#F2C46D", opacity=0.35))
    o.append(path("M0,1600 Q270,1520 540,1600 T1080,1600 L1080,1920 L0,1920 Z", fill="#F7B8CB", opacity=0.5))
    o.append(path("M0,320 Q270,240 540,320 T1080,320 L1080,0 L0,0 Z", fill="#D8C8F8", opacity=0.5))
    return o


def bubble(d, rng):
    o = [rect(0, 0, W, H, d.lin([(0, "#BFE4FF"), (0.5, "#D8E8FF"), (1, "#F0E0FF")], 0, 0, 0, 1))]
    o.append(cloud(180, 1500, 1.6, "#FFFFFF", 0.6))
    o.append(cloud(880, 1620, 1.4, "#FFFFFF", 0.6))
    o.append(cloud(540, 1800, 2.0, "#FFFFFF", 0.7))
    for i in range(40):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(12, 50)
        o.append(circle(x, y, r, "none", stroke="#FFFFFF", stroke_width=3, opacity=0.45))
        o.append(ellipse(x - r * 0.35, y - r * 0.4, r * 0.25, r * 0.14, "#FFFFFF", opacity=0.5))
    for i in range(20):
        o.append(sparkle(rng.uniform(40, 1040), rng.uniform(40, 1880), rng.uniform(6, 14), "#FFFFFF", opacity=0.8))
    return o


SCENES = {
    "gate_morning": gate_morning, "classroom": classroom, "corridor": corridor, "library_night": library_night,
    "dorm_night": dorm_night, "lake_sunset": lake_sunset, "training_hall": training_hall,
    "clocktower_night": clocktower_night, "cafeteria": cafeteria, "greenhouse": greenhouse,
    "council_room": council_room, "council_sunset": lambda d, r: council_room(d, r, True),
    "forest_night": forest_night, "forest_moon": lambda d, r: forest_night(d, r, True),
    "festival_night": festival_night, "kitchen": kitchen, "snow_courtyard": snow_courtyard,
    "flower_field": flower_field, "shop_front": shop_front, "crystal_room": crystal_room, "window_seat": window_seat,
    "stage": stage, "login": login, "match3": match3, "bubble": bubble,
}

# Words in a manifest line that pick a scene; the first hit wins.
SCENE_WORDS = [
    ("festival_night", ["festival", "祭", "烟花", "灯笼"]),
    ("clocktower_night", ["clocktower", "钟楼"]),
    ("library_night", ["library", "图书馆", "书库"]),
    ("dorm_night", ["dorm", "宿舍", "卧室", "房间"]),
    ("kitchen", ["kitchen", "厨房"]),
    ("lake_sunset", ["lake", "湖", "水边", "河"]),
    ("training_hall", ["training", "历练", "训练", "魔法阵"]),
    ("cafeteria", ["cafeteria", "食堂", "餐厅", "甜点"]),
    ("greenhouse", ["greenhouse", "温室", "植物"]),
    ("council_room", ["council", "学生会", "会议"]),
    ("forest_night", ["forest", "森", "林"]),
    ("snow_courtyard", ["snow", "雪"]),
    ("flower_field", ["flower", "花田", "花海"]),
    ("shop_front", ["shop", "小卖部", "商店"]),
    ("crystal_room", ["crystal", "水晶房", "白塔"]),
    ("stage", ["stage", "舞台", "礼堂"]),
    ("window_seat", ["window", "窗边"]),
    ("corridor", ["corridor", "走廊", "长廊"]),
    ("classroom", ["classroom", "教室", "课堂"]),
    ("gate_morning", ["gate", "大门", "正门", "校门", "樱花"]),
]


def scene_for(text):
    t = text.lower()
    for name, words in SCENE_WORDS:
        for w in words:
            if w in t:
                return name
    return None
