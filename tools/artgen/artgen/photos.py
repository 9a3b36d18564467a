"""Album photos, 720 x 960: a heroine in a small illustrated moment.

A photo is a scene (drawn at 1080 x 1920 and cropped), the heroine framed from the
waist up, and props drawn over or under her.  Known photos are set up by hand in
PHOTOS; a new manifest line gets a composition from the words of its description.
"""
import math
from dataclasses import replace

from . import palette as P
from .cast import CAST, find
from .character import EXPRESSIONS, draw_back, draw_figure, draw_robot, expression_for, pose_for
from .scenery import glow, heart, lantern, magic_circle, moon, petals, stars
from .scenes import SCENES, scene_for
from .svg import circle, ellipse, f, group, path, poly, rect, sparkle, star_points, text

PW, PH = 720, 960

# name -> scene, scene crop offset, expression, pose, figure (scale, dx, dy), props, look changes
PHOTOS = {
    "photo_lanxi_1": dict(scene="gate_morning", oy=-250, expr="smile", pose="reach_hold", props=["papers", "petals"]),
    "photo_lanxi_2": dict(scene="lake_sunset", oy=-380, expr="happy", pose="hold_up", props=["water_ball"]),
    "photo_lanxi_3": dict(scene="kitchen", oy=-300, expr="proud", pose="plate", props=["flour", "cookies"],
                          extras=("apron",)),
    "photo_lanxi_4": dict(scene="festival_night", oy=-120, expr="shy", pose="behind", props=[],
                          look=dict(outfit="#2E3E78", accent="#E26D98", extras=("yukata",))),
    "photo_shiyin_1": dict(scene="library_night", oy=-520, expr="cold", pose="book_low", props=["candle", "ice"]),
    "photo_shiyin_2": dict(scene="clocktower_night", oy=-120, expr="calm", pose="violin", props=["wind", "notes"]),
    "photo_shiyin_3": dict(scene="library_night", oy=-560, expr="shy", pose="book_face", props=["notebook"]),
    "photo_shiyin_4": dict(scene="snow_courtyard", oy=-300, expr="gentle", pose="reach", props=["snow"]),
    "photo_xiaokui_1": dict(scene="greenhouse", oy=-420, expr="laugh", pose="cheer", props=["mud", "mushroom"]),
    "photo_xiaokui_2": dict(scene="flower_field", oy=-300, expr="happy", pose="hold", props=["flower_pot", "notes"]),
    "photo_xiaokui_3": dict(scene="cafeteria", oy=-420, expr="love", pose="down", props=["cream", "desserts"]),
    "photo_wanqing_1": dict(scene="council_sunset", oy=-220, expr="serious_down", pose="write", props=["files"]),
    "photo_wanqing_2": dict(scene="forest_night", oy=-400, expr="determined", pose="sword", props=["wind", "fog"]),
    "photo_wanqing_3": dict(scene="shop_front", oy=-300, expr="flustered", pose="hold", props=["milk_tea"]),
    "photo_yeling_1": dict(scene="forest_moon", oy=-400, special="back"),
    "photo_yeling_2": dict(scene="window_night", oy=0, special="letter"),
    "photo_yeling_3": dict(scene="night_sky", oy=0, expr="mysterious", pose="pendant", props=["pendant", "starlight"]),
    "photo_xingli_1": dict(scene="crystal_room", oy=-300, expr="sleeping", pose="pray", props=["light"]),
    "photo_xingli_2": dict(scene="window_seat", oy=-260, expr="gentle", pose="hold", props=["paper_stars"]),
    "photo_xingli_3": dict(scene="stage", oy=-280, expr="sing", pose="chest", props=["spotlight"]),
}

# Extra arm poses only the photos use.
PHOTO_POSES = {
    "reach_hold": {"L": ((198, 590), (262, 560), "fist", "top"), "R": ((452, 520), (530, 450), "palm", "top")},
    "hold_up": {"L": ((176, 540), (250, 470), "palm", "top"), "R": ((424, 540), (350, 470), "palm", "top")},
    "plate": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((460, 460), (450, 330), "palm", "top")},
    "book_low": {"L": ((198, 600), (256, 610), "fist", "top"), "R": ((402, 600), (344, 610), "fist", "top")},
    "write": {"L": ((198, 600), (256, 630), "fist", "top"), "R": ((402, 600), (350, 640), "fist", "top")},
    "sword": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((470, 470), (540, 380), "fist", "top")},
    "pendant": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((446, 520), (404, 400), "fist", "top")},
}


def _scene_group(d, scene, oy, rng):
    if scene == "window_night":
        return _window_night(d, rng)
    if scene == "night_sky":
        return _night_sky(d, rng)
    fn = SCENES[scene]
    s = PW / 1080
    return group(fn(d, rng), transform=f"translate(0,{f(oy)}) scale({f(s)})")


def _window_night(d, rng):
    from .scenery import rect_window, sky, silhouette_towers
    s = PW / 1080
    inner = (sky(d, "night", 90, 80, 900, 1100) + stars(d, rng, 70, 90, 80, 990, 1000, 5)
             + moon(d, 720, 330, 90) + silhouette_towers(d, 1100, "#1A1634", lit="#FFD88A", rng=rng))
    g = [rect(0, 0, 1080, 1440, "#2E2A58"), rect_window(d, 90, 80, 900, 1100, inner, frame="#8C86B0", frame_dark="#4A4470"),
         rect(0, 1180, 1080, 260, d.lin([(0, "#6A5A8A"), (1, "#3A3058")], 0, 0, 0, 1))]
    return group(g, transform=f"scale({f(s)})")


def _night_sky(d, rng):
    from .scenery import milky_way, sky
    s = PW / 1080
    g = [sky(d, "night", 0, 0, 1080, 1440), stars(d, rng, 200, 0, 0, 1080, 1440, 14), milky_way(d, -100, 1100, 1180, 200, rng),
         path("M0,1200 Q540,1120 1080,1200 L1080,1440 L0,1440 Z", fill="#1E1A40")]
    return group(g, transform=f"scale({f(s)})")


def _fig_tf(scale=1.15, dx=0, dy=0):
    tx = PW / 2 - 300 * scale + dx
    ty = 110 - 90 * scale + dy
    return tx, ty, scale


def _pt(tf, x, y):
    tx, ty, s = tf
    return tx + x * s, ty + y * s


def photo(d, rng, name, desc):
    plan = PHOTOS.get(name)
    key, entry = find(name, desc)
    if plan is None:
        plan = _plan_from_description(name, desc, entry)
    out = [rect(0, 0, PW, PH, "#FFFFFF")]
    out.append(_scene_group(d, plan["scene"], plan.get("oy", -300), rng))
    special = plan.get("special")
    if special == "back":
        out.append(glow(d, 360, 420, 380, "#E8E0FF", 0.45))
        out.append(group(draw_back(d, entry["look"]), transform="translate(120,250) scale(0.8)"))
        out.append(ellipse(360, 880, 520, 110, "#C8B0F0", opacity=0.4, filter=d.blur(40)))
    elif special == "letter":
        out += _letter(d)
    elif entry.get("robot"):
        out.append(group(draw_robot(d, "happy" if "happy" in desc or "开心" in desc else "normal"),
                         transform="translate(110,120) scale(0.85)"))
    else:
        look = entry["look"]
        ch = dict(plan.get("look", {}))
        if "extras" in plan:
            ch["extras"] = tuple(look.extras) + tuple(plan["extras"])
        elif "extras" in ch:
            ch["extras"] = tuple(e for e in look.extras if e not in ("cardigan", "apron", "cloak", "armband", "rapier")) + ch["extras"]
        if ch:
            look = replace(look, **ch)
        look = replace(look, scale=1.0)
        ex = plan.get("expr", "smile")
        if ex == "serious_down":
            expr = replace(EXPRESSIONS["serious"], eyes="down")
        else:
            expr = EXPRESSIONS.get(ex, EXPRESSIONS["smile"])
        pose = plan.get("pose", "down")
        tf = _fig_tf(*plan.get("fig", (1.15, 0, 0)))
        props = plan.get("props", [])
        out += [_prop(d, rng, p, tf, "under") for p in props]
        from . import character as C
        saved = dict(C.POSES)
        C.POSES.update(PHOTO_POSES)
        try:
            fig = draw_figure(d, look, expr, pose)
        finally:
            C.POSES.clear()
            C.POSES.update(saved)
        out.append(group(fig, transform=f"translate({f(tf[0])},{f(tf[1])}) scale({f(tf[2])})"))
        out += [_prop(d, rng, p, tf, "over") for p in props]
    # a soft photo finish: warm light, vignette and a cream border
    out.append(rect(0, 0, PW, PH, d.rad([(0, "#FFF6E0", 0), (0.7, "#FFF6E0", 0), (1, "#3A2E4F", 0.35)], 0.5, 0.45, 0.75)))
    out.append(rect(9, 9, PW - 18, PH - 18, "none", rx=24, stroke="#FFF7EA", stroke_width=18))
    out.append(rect(0, 0, PW, PH, "none", stroke="#FFF7EA", stroke_width=24))
    out.append(rect(18, 18, PW - 36, PH - 36, "none", rx=18, stroke=P.GOLD, stroke_width=3, opacity=0.8))
    out.append(sparkle(PW - 54, 54, 18, P.GOLD))
    return out


def _plan_from_description(name, desc, entry):
    scene = scene_for(desc) or "window_seat"
    return dict(scene=scene, oy=-300, expr=expression_for(desc), pose=pose_for(desc), props=["petals"] if "樱" in desc else [])


def _letter(d):
    o = [rect(150, 640, 420, 40, "#8C86B0", opacity=0.5)]
    g = [rect(-150, -95, 300, 190, "#201A2E", rx=8, stroke="#4A3A6A", stroke_width=4),
         path("M-150,-95 L0,20 L150,-95", stroke="#4A3A6A", stroke_width=4),
         circle(0, 20, 40, "#8A1A2A", stroke="#5A0A1A", stroke_width=4),
         circle(0, 20, 26, "#A02A3A")]
    m = d.mask(rect(-60, -40, 120, 120, "#fff") + circle(10, 12, 18, "#000"), -60, -40, 120, 120)
    g.append(circle(0, 20, 20, "#F0C8D0", mask=m))
    o.append(group(g, transform="translate(360,560) rotate(-8)"))
    o.append(glow(d, 520, 230, 160, "#FFF3C8", 0.4))
    return o


def _prop(d, rng, p, tf, layer):
    """One prop; returns '' when the prop has nothing on this layer."""
    X = lambda x, y: _pt(tf, x, y)  # noqa: E731
    s = tf[2]
    if layer == "under":
        if p == "fog":
            return ellipse(360, 700, 520, 160, "#C8B0F0", opacity=0.35, filter=d.blur(30))
        if p == "light":
            return glow(d, 360, 420, 480, "#FFFFFF", 0.85)
        if p == "spotlight":
            return poly([(260, 0), (460, 0), (700, 960), (20, 960)], "#FFF6D8", opacity=0.3)
        if p == "starlight":
            return glow(d, 360, 300, 420, "#D8C8FF", 0.35)
        if p == "water_ball":
            # the little rainbow arches behind her, over the head
            x, y = _pt(tf, 300, 470)
            o = []
            for i, c in enumerate(("#F0506A", "#FF9A3C", "#FFD23F", "#5CC46A", "#4A90E8", "#A066D8")):
                r = 330 - i * 12
                o.append(path(f"M{f(x - r)},{f(y)} A{r},{r} 0 0 1 {f(x + r)},{f(y)}", stroke=c, stroke_width=12, opacity=0.6))
            return "".join(o)
        return ""
    o = []
    if p == "petals":
        o.append(petals(rng, 40, 0, 0, PW, PH))
    elif p == "papers":
        x, y = X(262, 560)
        for k in range(6):
            o.append(rect(x - 80 + k * 2, y - 40 - k * 12, 150, 110, "#FFFFFF" if k % 2 else "#F4EEE4", rx=4,
                          stroke="#C8B8A0", stroke_width=2, transform=f"rotate(-6 {f(x)} {f(y)})"))
        o.append(circle(x - 6, y + 40, 20 * s, P.SKIN, stroke=P.SKIN_LINE, stroke_width=2))
    elif p == "water_ball":
        x, y = X(300, 420)
        o.append(glow(d, x, y, 200, "#BFE8FF", 0.6))
        o.append(circle(x, y, 80, d.rad([(0, "#FFFFFF", 0.9), (0.5, "#9ED8FF", 0.7), (1, "#4A90E8", 0.6)], 0.35, 0.3, 0.7),
                        stroke="#5AA8E8", stroke_width=3))
        o.append(ellipse(x - 28, y - 30, 20, 12, "#FFFFFF", opacity=0.9))
        for i in range(14):
            o.append(circle(x + rng.uniform(-160, 160), y + rng.uniform(-160, 60), rng.uniform(3, 7), "#FFFFFF", opacity=0.8))
    elif p == "cookies":
        x, y = X(450, 300)
        o.append(ellipse(x, y - 20, 110, 30, "#FFFFFF", stroke="#B8B0C8", stroke_width=3))
        for k, (dx, dy) in enumerate(((-50, -34), (0, -44), (50, -34), (-24, -56), (26, -60))):
            o.append(poly(star_points(x + dx, y + dy, 26, 12), "#E8B070", stroke="#9A6030", stroke_width=3))
            o.append(circle(x + dx, y + dy, 5, "#F29BB5"))
    elif p == "flour":
        x, y = X(352, 318)
        for dx, dy, r in ((0, 0, 10), (14, 8, 6), (-10, 10, 5), (8, -8, 4)):
            o.append(circle(x + dx, y + dy, r, "#FFFFFF", opacity=0.9))
    elif p == "candle":
        x, y = 600, 760
        o.append(glow(d, x, y - 60, 220, "#FFC870", 0.6))
        o.append(rect(x - 18, y - 60, 36, 120, "#F6EAD0", rx=6))
        o.append(path(f"M{x},{y - 60} q-18,-34 0,-68 q18,34 0,68 Z", fill="#FFD870"))
        o.append(rect(x - 50, y + 56, 100, 20, P.GOLD_DEEP, rx=6))
    elif p == "ice":
        for i in range(16):
            x, y = rng.uniform(60, 660), rng.uniform(100, 700)
            r = rng.uniform(8, 18)
            o.append(group([path(f"M{f(x - r)},{f(y)} L{f(x + r)},{f(y)} M{f(x - r / 2)},{f(y - r * 0.87)} L{f(x + r / 2)},{f(y + r * 0.87)} "
                                 f"M{f(x + r / 2)},{f(y - r * 0.87)} L{f(x - r / 2)},{f(y + r * 0.87)}", stroke="#DFF4FF",
                                 stroke_width=3, stroke_linecap="round")], opacity=0.9))
    elif p == "wind":
        for i in range(5):
            y = 200 + i * 120
            o.append(path(f"M{rng.uniform(20, 100):.0f},{y} q160,-40 300,0 t300,-10", stroke="#FFFFFF", stroke_width=4,
                          opacity=0.45, stroke_linecap="round"))
    elif p == "notes":
        for i in range(5):
            x, y = rng.uniform(60, 660), rng.uniform(120, 520)
            o.append(text(x, y, "♪" if i % 2 else "♫", rng.uniform(40, 64), P.lighten(P.GOLD, 0.2), stroke=P.GOLD_DEEP,
                          stroke_width=2, paint_order="stroke"))
    elif p == "notebook":
        o.append(rect(0, 830, PW, 130, "#7A4E36"))
        o.append(group([rect(-110, -70, 220, 140, "#FFFFFF", rx=6, stroke="#B8A8C8", stroke_width=3),
                        path("M-90,-40 L90,-40 M-90,-10 L90,-10 M-90,20 L60,20", stroke="#B9A7E6", stroke_width=3)],
                       transform="translate(260,820) rotate(-10)"))
    elif p == "snow":
        for i in range(60):
            o.append(circle(rng.uniform(0, PW), rng.uniform(0, PH), rng.uniform(3, 8), "#FFFFFF", opacity=0.9))
        x, y = X(520, 470)
        o.append(sparkle(x, y - 60, 18, "#FFFFFF"))
    elif p == "mud":
        for (x, y, r) in ((250, 320, 9), (362, 296, 7), (230, 520, 14), (390, 560, 12), (300, 640, 10)):
            xx, yy = X(x, y)
            o.append(ellipse(xx, yy, r * 1.4, r, "#8A6040", opacity=0.75))
    elif p == "mushroom":
        x, y = 560, 240
        o.append(group([rect(-16, -10, 32, 50, "#FFF4E0", rx=10),
                        path("M-60,-6 Q0,-100 60,-6 Z", fill="#E0506A", stroke="#8A2A3A", stroke_width=3),
                        circle(-22, -36, 8, "#FFFFFF"), circle(18, -44, 9, "#FFFFFF"),
                        path("M-8,40 l-14,24 M8,40 l14,24", stroke="#8A6040", stroke_width=6, stroke_linecap="round"),
                        circle(-6, 12, 3, "#3A2E4F"), circle(8, 12, 3, "#3A2E4F")],
                       transform=f"translate({x},{y}) rotate(18)"))
        o.append(path("M520,330 q-20,20 -10,40 M600,320 q20,20 10,40", stroke="#FFFFFF", stroke_width=4, opacity=0.8))
    elif p == "flower_pot":
        x, y = X(300, 540)
        o.append(path(f"M{f(x - 70)},{f(y - 20)} L{f(x + 70)},{f(y - 20)} L{f(x + 50)},{f(y + 90)} L{f(x - 50)},{f(y + 90)} Z",
                      fill="#D0704A", stroke="#8A3A1A", stroke_width=4))
        o.append(rect(x - 80, y - 40, 160, 30, "#E08A5A", rx=8, stroke="#8A3A1A", stroke_width=4))
        o.append(path(f"M{f(x)},{f(y - 40)} Q{f(x - 10)},{f(y - 120)} {f(x)},{f(y - 170)}", stroke="#3E8A55", stroke_width=8))
        for k in range(8):
            a = math.radians(k * 45)
            o.append(ellipse(x + math.cos(a) * 30, y - 200 + math.sin(a) * 30, 20, 20, "#FF9AB8", stroke="#C04888", stroke_width=2))
        o.append(circle(x, y - 200, 22, "#FFE070", stroke="#C99A10", stroke_width=3))
        o.append(ellipse(x, y - 192, 8, 6, "#C2506A"))
        o.append(circle(x - 8, y - 206, 3, "#3A2E4F"))
        o.append(circle(x + 8, y - 206, 3, "#3A2E4F"))
    elif p == "cream":
        x, y = X(318, 340)
        o.append(circle(x, y, 8, "#FFFFFF", stroke="#F0D8E0", stroke_width=2))
    elif p == "desserts":
        o.append(rect(0, 820, PW, 140, "#B8825A"))
        for (x, y, k) in ((120, 800, 0), (260, 780, 1), (420, 790, 2), (580, 800, 0), (340, 860, 2), (520, 870, 1),
                          (180, 880, 1)):
            if k == 0:
                o.append(rect(x - 56, y - 40, 112, 70, "#FFF0F4", rx=10, stroke="#D08AA0", stroke_width=3))
                o.append(rect(x - 56, y - 40, 112, 20, "#F29BB5", rx=8))
                o.append(circle(x, y - 50, 12, "#E0425E"))
            elif k == 1:
                o.append(path(f"M{x - 40},{y + 20} L{x + 40},{y + 20} L{x + 30},{y - 20} L{x - 30},{y - 20} Z", fill="#E8B070",
                              stroke="#9A6030", stroke_width=3))
                o.append(ellipse(x, y - 30, 40, 24, "#FFFFFF", stroke="#E0D0D8", stroke_width=2))
                o.append(circle(x, y - 52, 9, "#E0425E"))
            else:
                o.append(ellipse(x, y, 56, 22, "#FFFFFF", stroke="#C8B8A8", stroke_width=3))
                for dx in (-24, 0, 24):
                    o.append(circle(x + dx, y - 14, 16, ["#F29BB5", "#9ED9C7", "#F2C46D"][(dx // 24) % 3]))
    elif p == "files":
        o.append(rect(0, 780, PW, 180, "#8A5A3A"))
        for k in range(9):
            o.append(rect(60 + (k % 3) * 4, 770 - k * 22, 200, 26, "#FFFFFF" if k % 2 else "#F2ECE0", rx=2,
                          stroke="#C8B8A0", stroke_width=2))
            o.append(rect(470 - (k % 2) * 6, 780 - k * 18, 190, 22, "#FFFFFF" if k % 2 else "#EDE6F6", rx=2,
                          stroke="#C8B8A0", stroke_width=2))
        o.append(path("M330,760 L420,700", stroke="#3A2E4F", stroke_width=8, stroke_linecap="round"))
    elif p == "milk_tea":
        x, y = X(300, 540)
        o.append(path(f"M{f(x - 60)},{f(y - 110)} L{f(x + 60)},{f(y - 110)} L{f(x + 46)},{f(y + 60)} L{f(x - 46)},{f(y + 60)} Z",
                      fill="#E8C8A0", stroke="#9A7050", stroke_width=4))
        o.append(rect(x - 66, y - 126, 132, 24, "#FFFFFF", rx=8, stroke="#C8B8A8", stroke_width=3))
        o.append(path(f"M{f(x + 14)},{f(y - 126)} L{f(x + 40)},{f(y - 220)}", stroke="#E26D98", stroke_width=12, stroke_linecap="round"))
        for dx, dy in ((-24, 30), (0, 44), (24, 30), (-10, 10), (16, 12)):
            o.append(circle(x + dx, y + dy, 9, "#4A2A1A"))
        o.append(path(heart_path_str(x, y - 50, 36), fill="#F29BB5"))
    elif p == "pendant":
        x, y = X(404, 392)
        o.append(path(f"M{f(x)},{f(y - 20)} L{f(x - 30)},{f(y + 160)}", stroke=P.GOLD, stroke_width=2.5))
        cx, cy = x - 32, y + 190
        o.append(glow(d, cx, cy, 120, "#C8A0FF", 0.7))
        o.append(poly([(cx, cy - 36), (cx + 20, cy), (cx, cy + 40), (cx - 20, cy)], "#D8B8FF", stroke="#7A4AC0", stroke_width=3))
        o.append(poly([(cx, cy - 36), (cx + 8, cy), (cx, cy + 40)], "#FFFFFF", opacity=0.5))
    elif p == "paper_stars":
        cols = ["#F29BB5", "#9CCBF0", "#F2C46D", "#9ED9C7", "#B9A7E6", "#FF9A3C"]
        o.append(rect(0, 860, PW, 100, "#E8D4E8"))
        for i in range(26):
            x, y = rng.uniform(40, 680), rng.uniform(820, 940) if i < 18 else rng.uniform(120, 700)
            o.append(poly(star_points(x, y, 20, 10), cols[i % 6], stroke=P.darken(cols[i % 6], 0.3), stroke_width=2,
                          transform=f"rotate({rng.randint(0, 70)} {f(x)} {f(y)})"))
        x, y = X(300, 540)
        o.append(poly(star_points(x, y, 34, 16), "#F2C46D", stroke=P.GOLD_DEEP, stroke_width=3))
    elif p == "light":
        for i in range(20):
            o.append(sparkle(rng.uniform(40, 680), rng.uniform(60, 900), rng.uniform(8, 18), "#FFFFFF", opacity=0.9))
    elif p == "spotlight":
        for i in range(10):
            o.append(sparkle(rng.uniform(100, 620), rng.uniform(60, 600), rng.uniform(6, 14), "#FFF6D8", opacity=0.9))
    elif p == "starlight":
        for i in range(12):
            o.append(sparkle(rng.uniform(40, 680), rng.uniform(40, 500), rng.uniform(6, 14), "#FFF6D8", opacity=0.9))
    return "".join(o)


def heart_path_str(x, y, s):
    from .svg import heart_path
    return heart_path(x, y, s)
