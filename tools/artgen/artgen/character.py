"""Stylised anime figures, drawn in a 600 x 1000 box (bust to knees, facing forward).

A figure is a Look (hair, eyes, clothes, build), an Expression (eyes, brows,
mouth, blush and little extras) and a Pose (where the arms are, what the hands
hold).  Everything is plain SVG path data, so the same inputs always give the
same bytes.
"""
import math
from dataclasses import dataclass, field

from . import palette as P
from .svg import circle, ellipse, f, group, heart_path, path, poly, rect, sparkle, star_points, text


@dataclass
class Look:
    key: str
    build: str = "girl"          # girl | man
    hair_style: str = "long"     # long | wavy | twintails | bob | ponytail | braid | tied
    hair: str = "#F3A6C0"
    eyes: str = "#C0407A"
    outfit: str = "#F6F2FA"      # blouse / vest / jacket
    accent: str = "#E26D98"      # ribbon, tie, gem
    cape: str = P.ROYAL          # capelet, cloak or robe
    skirt: str = "#4A3F7A"
    legwear: str = "#3A3260"
    accessory: str = "ribbon"    # ribbon | clip | shell | sunflower | headband | flower | star | tiara | bow | none
    skin: str = P.SKIN
    scale: float = 1.0           # petite figures stand a little smaller
    extras: tuple = ()           # glasses monocle cardigan apron cloak armband rapier robe hide_eye


@dataclass
class Expression:
    eyes: str = "open"     # open | happy | closed | wide | half | wink | cry | aside | down | up | angry | swirl
    brows: str = "neutral"  # neutral | sad | angry | angry_soft | raised | confused
    mouth: str = "smile"   # smile | soft | grin | laugh | frown | o | o_small | flat | wavy | pout | sing
    blush: float = 0.3
    marks: tuple = ()      # tear tears sweat sweats anger hearts sparkle sparkle2 question zzz gloom puff


EXPRESSIONS = {
    "normal": Expression(),
    "smile": Expression(eyes="open", mouth="grin", blush=0.45),
    "happy": Expression(eyes="happy", mouth="laugh", blush=0.55, marks=("sparkle",)),
    "laugh": Expression(eyes="happy", brows="raised", mouth="laugh", blush=0.5, marks=("sparkle",)),
    "sad": Expression(eyes="down", brows="sad", mouth="wavy_smile", blush=0.15),
    "cry": Expression(eyes="cry", brows="sad", mouth="wavy", blush=0.5, marks=("tears",)),
    "surprised": Expression(eyes="wide", brows="raised", mouth="o", blush=0.2, marks=("sparkle2",)),
    "angry": Expression(eyes="angry", brows="angry", mouth="frown", blush=0.35, marks=("anger",)),
    "shy": Expression(eyes="aside", brows="sad", mouth="wavy", blush=1.0, marks=("hearts",)),
    "worried": Expression(eyes="open", brows="sad", mouth="flat", blush=0.15, marks=("sweat",)),
    "thinking": Expression(eyes="up", brows="confused", mouth="flat", blush=0.2, marks=("question",)),
    "serious": Expression(eyes="half", brows="angry_soft", mouth="flat", blush=0.05),
    "cold": Expression(eyes="half", brows="neutral", mouth="flat", blush=0.0),
    "wink": Expression(eyes="wink", brows="raised", mouth="grin", blush=0.5, marks=("sparkle",)),
    "sleepy": Expression(eyes="closed", mouth="o_small", blush=0.3, marks=("zzz",)),
    "sleeping": Expression(eyes="closed", mouth="soft", blush=0.35),
    "proud": Expression(eyes="closed", brows="raised", mouth="smile", blush=0.3, marks=("sparkle",)),
    "determined": Expression(eyes="open", brows="angry_soft", mouth="grin", blush=0.3, marks=("sparkle",)),
    "pout": Expression(eyes="half", brows="angry", mouth="pout", blush=0.75, marks=("puff", "anger")),
    "love": Expression(eyes="happy", mouth="grin", blush=0.8, marks=("hearts",)),
    "scared": Expression(eyes="wide", brows="sad", mouth="wavy", blush=0.0, marks=("sweat", "gloom")),
    "panic": Expression(eyes="swirl", brows="sad", mouth="wavy_open", blush=0.3, marks=("sweats",)),
    "flustered": Expression(eyes="wide_aside", brows="sad", mouth="wavy", blush=1.0, marks=("sweat",)),
    "calm": Expression(eyes="closed", mouth="smile", blush=0.25),
    "gentle": Expression(eyes="soft", mouth="soft", blush=0.4),
    "mysterious": Expression(eyes="half", brows="neutral", mouth="smirk", blush=0.1),
    "lazy": Expression(eyes="half", brows="neutral", mouth="smile", blush=0.0),
    "sing": Expression(eyes="closed", brows="raised", mouth="sing", blush=0.4, marks=("music",)),
}

# Words (English and Chinese) that name an expression in a manifest line; first hit wins.
EXPRESSION_WORDS = [
    ("panic", ["panic", "惊慌", "慌张失措", "手足无措", "圈圈"]),
    ("flustered", ["fluster", "慌张", "慌乱", "强装镇定"]),
    ("cry", ["cry", "crying", "tears", "哭", "落泪", "流泪"]),
    ("laugh", ["laugh", "大笑", "哈哈"]),
    ("shy", ["shy", "blush", "embarrass", "害羞", "脸红", "羞", "腼腆"]),
    ("love", ["love", "心动", "爱心", "甜蜜"]),
    ("pout", ["pout", "sulk", "嘟嘴", "赌气", "不服气", "鼓起"]),
    ("angry", ["angry", "mad", "生气", "愤怒", "恼火"]),
    ("surprised", ["surprise", "shock", "astonish", "惊讶", "吃惊", "震惊", "意外"]),
    ("scared", ["scared", "afraid", "fear", "害怕", "恐惧"]),
    ("sad", ["sad", "unhappy", "伤心", "难过", "悲伤", "失落", "沮丧", "委屈"]),
    ("worried", ["worr", "nervous", "anxious", "担心", "忧虑", "紧张", "不安", "为难"]),
    ("thinking", ["think", "ponder", "confus", "puzzl", "思考", "疑惑", "困惑", "沉思"]),
    ("cold", ["cold", "冷淡", "面无表情", "疏离", "冷漠"]),
    ("serious", ["serious", "stern", "认真", "严肃", "冷静"]),
    ("wink", ["wink", "playful", "眨眼", "调皮", "俏皮"]),
    ("sing", ["sing", "歌唱", "唱歌"]),
    ("sleeping", ["asleep", "sleeping", "沉睡", "睡着"]),
    ("sleepy", ["sleepy", "tired", "瞌睡", "疲惫"]),
    ("proud", ["proud", "smug", "得意", "骄傲", "自信"]),
    ("mysterious", ["myster", "神秘"]),
    ("lazy", ["lazy", "慵懒"]),
    ("determined", ["determin", "resolv", "坚定", "决心", "斗志", "元气"]),
    ("happy", ["happy", "joy", "glad", "cheer", "开心", "高兴", "快乐", "愉快", "喜悦", "欢呼", "幸福"]),
    ("gentle", ["gentle", "温柔", "柔和", "纯净"]),
    ("calm", ["calm", "peace", "平静", "安静", "淡然", "闭着眼"]),
    ("smile", ["smile", "微笑", "笑"]),
    ("normal", ["normal", "default", "neutral", "普通", "默认", "正常"]),
]


def expression_for(text):
    t = text.lower()
    for name, words in EXPRESSION_WORDS:
        for w in words:
            if w in t:
                return name
    return "normal"


# Arm poses: for each side the elbow and wrist (viewer's left arm; the right is mirrored
# unless given), the hand shape and the layer it is drawn on.
# layer: back (behind the body), front (over the body, under the capelet), top (over everything)
POSES = {
    "down": {"L": ((184, 560), (190, 660), "down", "front"), "R": None},
    "behind": {"L": ((188, 560), (240, 630), "none", "back"), "R": None},
    "chest": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((420, 570), (330, 512), "flat", "top")},
    "clasp": {"L": ((196, 566), (284, 566), "fist", "front"), "R": ((404, 566), (316, 566), "fist", "front")},
    "hips": {"L": ((146, 540), (224, 600), "fist", "front"), "R": None},
    "cross": {"L": ((196, 582), (354, 548), "hidden", "front2"), "R": ((404, 582), (246, 556), "fist", "front3")},
    "head": {"L": ((138, 360), (210, 206), "flat", "top"), "R": None},
    "v": {"L": ((146, 540), (224, 600), "fist", "front"), "R": ((452, 400), (418, 294), "v", "top")},
    "guard": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((424, 576), (346, 476), "palm", "top")},
    "book": {"L": ((198, 590), (250, 566), "fist", "top"), "R": ((402, 590), (350, 566), "fist", "top")},
    "book_face": {"L": ((164, 570), (226, 420), "fist", "top"), "R": ((436, 570), (374, 420), "fist", "top")},
    "violin": {"L": ((170, 560), (214, 500), "fist", "top"), "R": ((410, 600), (346, 600), "fist", "top")},
    "staff": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((424, 560), (444, 640), "fist", "top")},
    "cheer": {"L": ((148, 390), (164, 280), "palm", "top"), "R": None},
    "reach": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((452, 520), (520, 470), "palm", "top")},
    "hold": {"L": ((196, 590), (262, 560), "fist", "top"), "R": ((404, 590), (338, 560), "fist", "top")},
    "pray": {"L": ((198, 580), (292, 500), "flat", "top"), "R": ((402, 580), (308, 500), "flat", "top")},
    "wave": {"L": ((184, 560), (190, 660), "down", "front"), "R": ((452, 420), (440, 300), "palm", "top")},
}

# Words that pick a pose from a manifest line; first hit wins.
POSE_WORDS = [
    ("book_face", ["书挡住", "用书挡"]),
    ("violin", ["小提琴", "violin"]),
    ("staff", ["法杖", "staff"]),
    ("head", ["抱头"]),
    ("cross", ["抱胸", "双臂交叉", "arms crossed"]),
    ("hips", ["叉腰"]),
    ("v", ["剪刀手", "比v", "v sign"]),
    ("guard", ["挡在身前"]),
    ("chest", ["捂在胸前", "按在胸前", "手放在胸口"]),
    ("clasp", ["绞在一起", "双手交握", "手指绞"]),
    ("behind", ["背在身后"]),
    ("book", ["抱着一本", "抱着书", "厚书", "holding a book"]),
    ("cheer", ["举起来", "欢呼", "举起双手"]),
    ("wave", ["挥手", "wave"]),
    ("pray", ["祈祷", "双手合十"]),
]


def pose_for(text):
    t = text.lower()
    for name, words in POSE_WORDS:
        for w in words:
            if w in t:
                return name
    return "down"


# ---------------------------------------------------------------------------

CX = 300          # centre line of the figure
EYE_Y = 274
EYE_DX = 47


def _line(c):
    return P.darken(c, 0.45)


def _mx(x):
    return 2 * CX - x


class Figure:
    def __init__(self, doc, look, expr, pose="down", props=()):
        self.d = doc
        self.L = look
        self.E = expr
        self.pose = POSES.get(pose, POSES["down"])
        self.pose_name = pose
        self.props = set(props)
        self.hair = look.hair
        self.hair_dark = P.darken(look.hair, 0.32)
        self.hair_line = P.darken(look.hair, 0.55)
        self.skin = look.skin
        self.skin_shade = P.mix(look.skin, "#E49C8E", 0.42)
        self.male = look.build == "man"
        self.x = set(look.extras)
        self.out = []
        g = doc
        self.g_hair = g.lin([(0, P.lighten(look.hair, 0.2)), (0.5, look.hair), (1, P.darken(look.hair, 0.16))],
                            0, 0, 0, 1)
        self.g_hair_back = g.lin([(0, P.darken(look.hair, 0.1)), (1, P.darken(look.hair, 0.32))], 0, 0, 0, 1)
        self.g_skin = g.lin([(0, P.lighten(look.skin, 0.3)), (1, look.skin)], 0, 0, 0, 1)

    def add(self, s):
        self.out.append(s)

    # ------------------------------------------------------------------
    def draw(self):
        self.cloak_back()
        self.hair_back()
        self.arms("back")
        self.legs()
        if self.male:
            self.robe()
        else:
            self.skirt()
        self.torso()
        self.apron()
        self.arms("front")
        self.arms("front2")
        self.arms("front3")
        self.cape()
        self.neck()
        self.head()
        self.face()
        self.hair_front()
        self.accessory()
        self.brows()
        self.held_props()
        self.arms("top")
        self.after_hands()
        self.marks()
        body = group(self.out)
        if self.L.scale != 1.0:
            s = self.L.scale
            body = group(body, transform=f"translate({f(CX * (1 - s))},{f(1000 * (1 - s))}) scale({f(s)})")
        return body

    # ---- a long cloak behind the figure ------------------------------
    def cloak_back(self):
        if "cloak" not in self.x:
            return
        c = self.L.cape
        g = self.d.lin([(0, P.lighten(c, 0.1)), (1, P.darken(c, 0.25))], 0, 0, 0, 1)
        self.add(path("M206,430 C150,520 120,760 96,990 Q300,1010 504,990 C480,760 450,520 394,430 Z", fill=g,
                      stroke=_line(c), stroke_width=3, stroke_linejoin="round"))
        lining = P.mix(c, self.L.accent, 0.5)
        self.add(path("M150,700 C130,820 118,920 110,985 L150,988 C160,900 170,800 176,700 Z", fill=lining, opacity=0.55))
        self.add(path("M450,700 C470,820 482,920 490,985 L450,988 C440,900 430,800 424,700 Z", fill=lining, opacity=0.55))

    # ---- hair behind everything -------------------------------------
    def hair_back(self):
        s, fill, ln = self.L.hair_style, self.g_hair_back, self.hair_line
        kw = dict(fill=fill, stroke=ln, stroke_width=3, stroke_linejoin="round")
        if s == "long":
            self.add(path("M300,100 C206,100 176,160 176,255 C174,390 166,540 144,735 "
                          "Q176,748 205,734 L222,760 L250,738 L300,750 L350,738 L378,760 L395,734 "
                          "Q424,748 456,735 C434,540 426,390 424,255 C424,160 394,100 300,100 Z", **kw))
        elif s == "wavy":
            self.add(path("M300,100 C204,100 172,165 174,262 C168,330 150,380 164,440 C176,500 140,540 150,610 "
                          "C158,670 128,700 140,770 Q168,800 196,780 Q214,806 244,786 Q272,806 300,790 "
                          "Q328,806 356,786 Q386,806 404,780 Q432,800 460,770 C472,700 442,670 450,610 "
                          "C460,540 424,500 436,440 C450,380 432,330 426,262 C428,165 396,100 300,100 Z", **kw))
            for sx in (-1, 1):
                x = CX + sx * 140
                self.add(path(f"M{x},620 q{-sx * 14},40 0,70 q{sx * 14},26 -{sx * 6},60", stroke=self.hair_dark,
                              stroke_width=4, opacity=0.5, stroke_linecap="round"))
        elif s == "twintails":
            self.add(path("M300,102 C214,102 182,160 182,250 C182,320 188,370 204,400 L396,400 "
                          "C412,370 418,320 418,250 C418,160 386,102 300,102 Z", **kw))
            for sx in (-1, 1):
                def X(x):
                    return CX + sx * (x - CX)
                d = (f"M{f(X(214))},170 C{f(X(116))},170 {f(X(76))},280 {f(X(86))},430 "
                     f"C{f(X(94))},540 {f(X(120))},620 {f(X(100))},730 "
                     f"Q{f(X(128))},722 {f(X(142))},700 Q{f(X(154))},730 {f(X(174))},716 "
                     f"C{f(X(186))},620 {f(X(166))},530 {f(X(168))},440 "
                     f"C{f(X(170))},330 {f(X(196))},250 {f(X(232))},196 Z")
                self.add(path(d, fill=self.g_hair, stroke=ln, stroke_width=3, stroke_linejoin="round"))
                self.add(path(f"M{f(X(122))},290 C{f(X(108))},390 {f(X(118))},500 {f(X(134))},600",
                              stroke=self.hair_dark, stroke_width=4, stroke_linecap="round", opacity=0.5))
                self.add(path(f"M{f(X(150))},260 C{f(X(138))},330 {f(X(136))},400 {f(X(146))},470",
                              stroke=P.WHITE, stroke_width=5, stroke_linecap="round", opacity=0.3))
        elif s == "ponytail":
            self.add(path("M300,102 C214,102 184,160 184,252 C184,320 190,372 206,396 L394,396 "
                          "C410,372 416,320 416,252 C416,160 386,102 300,102 Z", **kw))
            self.add(path("M318,112 C430,56 500,150 486,300 C476,430 520,560 478,720 "
                          "Q462,704 450,718 Q442,688 426,682 C446,580 418,480 414,380 "
                          "C410,270 392,180 332,142 Z", fill=self.g_hair, stroke=ln, stroke_width=3,
                          stroke_linejoin="round"))
            self.add(path("M458,200 C472,320 456,440 470,580", stroke=self.hair_dark, stroke_width=4,
                          stroke_linecap="round", opacity=0.5))
            self.add(path("M440,150 C452,220 444,280 446,330", stroke=P.WHITE, stroke_width=5,
                          stroke_linecap="round", opacity=0.3))
        elif s == "bob":
            self.add(path("M300,100 C204,100 172,166 174,262 C176,330 180,380 194,414 "
                          "Q232,430 262,412 L338,412 Q368,430 406,414 "
                          "C420,380 424,330 426,262 C428,166 396,100 300,100 Z", **kw))
        elif s == "braid":
            self.add(path("M300,100 C206,100 178,160 178,255 C178,340 182,410 196,452 "
                          "Q250,466 300,456 Q350,466 404,452 C418,410 422,340 422,255 "
                          "C422,160 394,100 300,100 Z", **kw))
        elif s == "tied":
            self.add(path("M300,104 C214,104 186,160 188,250 C190,310 196,350 210,376 L390,376 "
                          "C404,350 410,310 412,250 C414,160 386,104 300,104 Z", **kw))
            self.add(path("M286,360 C270,420 276,470 300,500 C324,470 330,420 314,360 Z", **kw))

    # ---- legs and lower clothes ---------------------------------------
    def legs(self):
        if self.male:
            return
        lw = self.L.legwear
        for x0 in (246, 310):
            self.add(path(f"M{x0 + 2},840 L{x0},1000 L{x0 + 44},1000 L{x0 + 44},840 Z", fill=self.g_skin,
                          stroke=P.SKIN_LINE, stroke_width=2))
            if lw:
                self.add(path(f"M{x0 - 1},930 L{x0},1000 L{x0 + 45},1000 L{x0 + 45},930 Q{x0 + 22},938 {x0 - 1},930 Z",
                              fill=lw, stroke=_line(lw), stroke_width=2))
                self.add(path(f"M{x0 - 1},932 Q{x0 + 22},940 {x0 + 45},932", stroke=P.lighten(lw, 0.4), stroke_width=5))

    def skirt(self):
        L, d = self.L, self.d
        if "yukata" in self.x:
            g = d.lin([(0, P.lighten(L.outfit, 0.1)), (1, P.darken(L.outfit, 0.15))], 0, 0, 0, 1)
            self.add(path("M224,590 L376,590 L396,1000 L204,1000 Z", fill=g, stroke=_line(L.outfit), stroke_width=3))
            self.add(path("M300,600 L318,1000", stroke=_line(L.outfit), stroke_width=3))
            for (x, y) in ((250, 680), (340, 760), (270, 880), (360, 940), (230, 960)):
                self._flower(x, y, 18, "#F7B8CB")
            return
        g = d.lin([(0, P.lighten(L.skirt, 0.12)), (1, P.darken(L.skirt, 0.18))], 0, 0, 0, 1)
        ln = _line(L.skirt)
        self.add(path("M226,588 L374,588 C398,680 422,772 446,862 Q420,880 392,868 Q366,884 338,872 "
                      "Q312,888 300,874 Q288,888 262,872 Q234,884 208,868 Q180,880 154,862 "
                      "C178,772 202,680 226,588 Z", fill=g, stroke=ln, stroke_width=3, stroke_linejoin="round"))
        for x_top, x_bot in ((256, 232), (282, 272), (318, 328), (344, 368), (240, 190), (360, 410)):
            self.add(path(f"M{x_top},600 L{x_bot},866", stroke=ln, stroke_width=2.5, opacity=0.4))
        self.add(path("M160,846 Q300,872 440,846", stroke=P.lighten(L.skirt, 0.55), stroke_width=5, opacity=0.9))

    def apron(self):
        if "apron" not in self.x:
            return
        if True:
            ap = "#F6EAD2"
            self.add(path("M236,470 L364,470 L372,600 C392,680 404,760 410,830 Q300,850 190,830 C196,760 208,680 228,600 Z",
                          fill=ap, stroke=P.darken(ap, 0.4), stroke_width=3, stroke_linejoin="round"))
            self.add(rect(258, 640, 84, 60, P.lighten(ap, 0.3), rx=10, stroke=P.darken(ap, 0.35), stroke_width=2.5))
            for (x, y, r) in ((224, 760, 11), (248, 790, 7), (370, 720, 9), (330, 800, 12), (282, 610, 6)):
                self.add(ellipse(x, y, r * 1.3, r, "#A07850", opacity=0.75))

    def robe(self):
        c = self.L.cape
        g = self.d.lin([(0, P.lighten(c, 0.1)), (1, P.darken(c, 0.22))], 0, 0, 0, 1)
        self.add(path("M206,430 C196,600 180,800 160,1000 L440,1000 C420,800 404,600 394,430 Z", fill=g,
                      stroke=_line(c), stroke_width=3, stroke_linejoin="round"))
        self.add(path("M300,470 L300,1000", stroke=_line(c), stroke_width=3))
        self.add(path("M292,480 C290,700 286,880 282,1000 M308,480 C310,700 314,880 318,1000", stroke=P.GOLD,
                      stroke_width=5))
        self.add(path("M226,600 L374,600 L376,628 L224,628 Z", fill=P.darken(c, 0.3)))
        self.add(rect(286, 596, 28, 36, P.GOLD, rx=5, stroke=P.GOLD_DEEP, stroke_width=2))

    # ---- torso -------------------------------------------------------------
    def torso(self):
        L, d = self.L, self.d
        main = L.outfit
        g = d.lin([(0, P.lighten(main, 0.15)), (1, P.darken(main, 0.1))], 0, 0, 0, 1)
        ln = _line(main)
        if self.male:
            c = L.cape
            gc = d.lin([(0, P.lighten(c, 0.12)), (1, P.darken(c, 0.12))], 0, 0, 0, 1)
            self.add(path("M300,396 C254,396 218,408 196,426 L210,470 L218,610 L382,610 L390,470 L404,426 "
                          "C382,408 346,396 300,396 Z", fill=gc, stroke=_line(c), stroke_width=3, stroke_linejoin="round"))
            self.add(poly([(270, 400), (300, 492), (330, 400)], P.WHITE, stroke=P.mix(ln, "#FFFFFF", 0.4), stroke_width=2))
            tie = L.accent
            self.add(poly([(292, 412), (308, 412), (311, 462), (300, 480), (289, 462)], tie, stroke=_line(tie),
                          stroke_width=2))
            self.add(path("M268,398 L300,494 L300,600", stroke=P.GOLD, stroke_width=5, stroke_linejoin="round"))
            self.add(path("M332,398 L300,494", stroke=P.GOLD, stroke_width=5))
            return
        self.add(path("M300,398 C260,398 228,408 206,424 L222,470 L226,600 L374,600 L378,470 L394,424 "
                      "C372,408 340,398 300,398 Z", fill=g, stroke=ln, stroke_width=3, stroke_linejoin="round"))
        if "yukata" in self.x:
            self.add(path("M268,400 L320,560 M332,400 L290,520", stroke=P.WHITE, stroke_width=12, stroke_linecap="round"))
            self.add(path("M268,400 L320,560 M332,400 L290,520", stroke=ln, stroke_width=2, opacity=0.4))
            for (x, y) in ((240, 460), (352, 500)):
                self._flower(x, y, 16, "#F7B8CB")
            ob = L.accent
            self.add(rect(222, 540, 156, 66, ob, stroke=_line(ob), stroke_width=3))
            self.add(path("M222,572 L378,572", stroke=P.GOLD, stroke_width=4))
            self.add(path("M360,560 C420,520 440,580 392,600 C440,620 420,680 360,640 Z", fill=ob, stroke=_line(ob), stroke_width=3))
            return
        self.add(path("M300,470 L300,590", stroke=ln, stroke_width=2, opacity=0.5))
        for y in (516, 552):
            self.add(circle(300, y, 5.5, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=1.5))
        if "cardigan" in self.x:
            cg = "#F4F4F8"
            for sx in (-1, 1):
                def X(x):
                    return CX + sx * (x - CX)
                self.add(path(f"M{f(X(206))},424 L{f(X(222))},470 L{f(X(226))},620 L{f(X(276))},620 "
                              f"L{f(X(282))},460 L{f(X(268))},404 C{f(X(240))},408 {f(X(220))},414 {f(X(206))},424 Z",
                              fill=cg, stroke="#9A9AB0", stroke_width=3, stroke_linejoin="round"))
                for i in range(5):
                    x = X(236 + i * 9)
                    self.add(path(f"M{f(x)},480 L{f(x)},610", stroke="#C8C8DA", stroke_width=2))
            self.add(path("M222,600 L378,600 L378,620 L222,620 Z", fill="#E6E6EE", stroke="#9A9AB0", stroke_width=2))
        belt = P.darken(L.skirt, 0.15)
        self.add(path("M224,580 L376,580 L378,604 L222,604 Z", fill=belt, stroke=_line(belt), stroke_width=2))
        self.add(rect(288, 578, 24, 28, P.GOLD, rx=4, stroke=P.GOLD_DEEP, stroke_width=2))
        if "rapier" in self.x:
            self.add(path("M214,604 L150,980", stroke="#C8D0E0", stroke_width=9, stroke_linecap="round"))
            self.add(path("M214,604 L150,980", stroke="#8890A8", stroke_width=2))
            self.add(path("M196,596 Q214,576 238,598", stroke=P.GOLD, stroke_width=7, stroke_linecap="round", fill="none"))
            self.add(path("M232,560 L218,600", stroke="#5A3A2A", stroke_width=10, stroke_linecap="round"))
            self.add(circle(234, 556, 7, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))

    def _flower(self, x, y, r, c):
        for i in range(5):
            a = math.radians(i * 72 - 90)
            self.add(circle(x + math.cos(a) * r * 0.55, y + math.sin(a) * r * 0.55, r * 0.45, c, opacity=0.9))
        self.add(circle(x, y, r * 0.25, P.GOLD))

    def cape(self):
        L, d = self.L, self.d
        if "yukata" in self.x:
            return
        if self.male:
            # robe shoulders and collar
            c = L.cape
            gc = d.lin([(0, P.lighten(c, 0.18)), (1, c)], 0, 0, 0, 1)
            self.add(path("M300,392 C248,392 206,404 186,428 C172,446 168,470 170,492 Q230,506 270,496 L300,420 "
                          "L330,496 Q370,506 430,492 C432,470 428,446 414,428 C394,404 352,392 300,392 Z",
                          fill=gc, stroke=_line(c), stroke_width=3, stroke_linejoin="round"))
            self.add(path("M172,490 Q230,504 270,494 L300,420 L330,494 Q370,504 428,490", stroke=P.GOLD,
                          stroke_width=5, stroke_linejoin="round"))
            return
        cape = L.cape
        gc = d.lin([(0, P.lighten(cape, 0.15)), (1, P.darken(cape, 0.15))], 0, 0, 0, 1)
        if "cardigan" in self.x:
            cape = None
        if cape:
            high = "cloak" in self.x
            self.add(path("M300,394 C250,394 206,406 186,430 C170,450 164,480 166,510 Q220,536 286,528 "
                          "L300,476 L314,528 Q380,536 434,510 C436,480 430,450 414,430 C394,406 350,394 300,394 Z",
                          fill=gc, stroke=_line(cape), stroke_width=3, stroke_linejoin="round"))
            self.add(path("M168,506 Q220,530 286,524 L300,476 L314,524 Q380,530 432,506", stroke=P.GOLD,
                          stroke_width=6, stroke_linejoin="round"))
            if high:
                self.add(path("M246,400 L230,350 Q262,366 280,390 Z M354,400 L370,350 Q338,366 320,390 Z",
                              fill=P.darken(cape, 0.1), stroke=_line(cape), stroke_width=2.5))
        if "armband" in self.x:
            self.add(path("M170,520 L214,522 L212,556 L166,552 Z", fill="#C8324A", stroke="#7A1A2A", stroke_width=2.5))
            self.add(path("M176,538 L208,540", stroke=P.GOLD, stroke_width=3))
        # collar
        ln = _line(L.outfit)
        self.add(path("M272,398 L258,432 L300,424 L342,432 L328,398 Z", fill=P.WHITE, stroke=P.mix(ln, "#FFFFFF", 0.3),
                      stroke_width=2))
        a = L.accent
        al = _line(a)
        self.add(path("M300,430 C280,412 256,414 258,432 C260,450 282,448 300,434 Z", fill=a, stroke=al, stroke_width=2))
        self.add(path("M300,430 C320,412 344,414 342,432 C340,450 318,448 300,434 Z", fill=a, stroke=al, stroke_width=2))
        self.add(path("M296,436 L284,478 L296,472 L300,480 Z", fill=a, stroke=al, stroke_width=2))
        self.add(path("M304,436 L316,478 L304,472 L300,480 Z", fill=a, stroke=al, stroke_width=2))
        self.add(circle(300, 432, 7, P.lighten(a, 0.15), stroke=al, stroke_width=2))
        if cape:
            self.add(circle(300, 492, 9, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))
            self.add(circle(300, 492, 4.5, P.lighten(a, 0.3)))

    # ---- arms ---------------------------------------------------------------
    def arms(self, layer):
        for side in ("L", "R"):
            arm_pose = self.pose[side]
            if arm_pose is None:
                l = self.pose["L"]
                arm_pose = ((_mx(l[0][0]), l[0][1]), (_mx(l[1][0]), l[1][1]), l[2], l[3])
            if arm_pose[3] != layer:
                continue
            self.arm(side, arm_pose)

    def arm(self, side, arm_pose):
        (ex, ey), (wx, wy), hand, _ = arm_pose
        sxp, syp = (208, 452) if side == "L" else (392, 452)
        if self.male:
            sxp += -10 if side == "L" else 10
        sleeve = self.L.cape if self.male else (("#F4F4F8") if "cardigan" in self.x else self.L.outfit)
        ln = _line(sleeve)
        wdt = 48 if self.male else 42
        d = f"M{sxp},{syp} L{ex},{ey} L{wx},{wy}"
        self.add(path(d, stroke=ln, stroke_width=wdt + 6, stroke_linecap="round", stroke_linejoin="round"))
        self.add(path(d, stroke=sleeve, stroke_width=wdt, stroke_linecap="round", stroke_linejoin="round"))
        # a soft shade along the sleeve
        self.add(path(d, stroke=P.darken(sleeve, 0.1), stroke_width=wdt * 0.3, stroke_linecap="round",
                      stroke_linejoin="round", opacity=0.35, transform="translate(6,2)" if side == "R" else "translate(-6,2)"))
        if "armband" in self.x and side == "L":
            mx, my = (sxp + ex) / 2, (syp + ey) / 2
            self.add(circle(mx, my, wdt / 2 - 1, "#C8324A", stroke="#7A1A2A", stroke_width=2.5))
        # cuff at the wrist
        dx, dy = wx - ex, wy - ey
        n = math.hypot(dx, dy) or 1
        ux, uy = dx / n, dy / n
        cx0, cy0 = wx - ux * 14, wy - uy * 14
        cuff = P.GOLD if self.male else P.WHITE
        self.add(path(f"M{f(cx0)},{f(cy0)} L{f(wx)},{f(wy)}", stroke=ln, stroke_width=wdt + 6, stroke_linecap="butt"))
        self.add(path(f"M{f(cx0)},{f(cy0)} L{f(wx)},{f(wy)}", stroke=cuff, stroke_width=wdt, stroke_linecap="butt"))
        self.hand(wx + ux * 20, wy + uy * 20, ux, uy, hand, side)

    def hand(self, x, y, ux, uy, kind, side):
        if kind in ("none", "hidden"):
            if kind == "hidden":
                self.add(circle(x - ux * 8, y - uy * 8, 14, self.g_skin, stroke=P.SKIN_LINE, stroke_width=2))
            return
        ang = math.degrees(math.atan2(uy, ux)) - 90
        sk, sl = self.g_skin, P.SKIN_LINE
        if kind == "down" or kind == "flat":
            self.add(ellipse(x, y, 20, 27, sk, stroke=sl, stroke_width=2, transform=f"rotate({f(ang)} {f(x)} {f(y)})"))
            tx = x + (-uy) * (12 if side == "L" else -12)
            ty = y + ux * (12 if side == "L" else -12)
            self.add(ellipse(tx, ty, 7, 13, sk, stroke=sl, stroke_width=2, transform=f"rotate({f(ang - 25)} {f(tx)} {f(ty)})"))
        elif kind == "fist":
            self.add(circle(x - ux * 4, y - uy * 4, 20, sk, stroke=sl, stroke_width=2))
            self.add(path(f"M{f(x - 10)},{f(y - 4)} q10,6 20,0", stroke=sl, stroke_width=2, opacity=0.7))
        elif kind == "palm":
            self.add(ellipse(x, y, 22, 26, sk, stroke=sl, stroke_width=2, transform=f"rotate({f(ang)} {f(x)} {f(y)})"))
            for i, a in enumerate((-30, -10, 10, 30)):
                r = math.radians(ang + 90 + a)
                fx, fy = x + math.cos(r) * 30, y + math.sin(r) * 30
                self.add(path(f"M{f(x + math.cos(r) * 14)},{f(y + math.sin(r) * 14)} L{f(fx)},{f(fy)}", stroke=sl,
                              stroke_width=13, stroke_linecap="round"))
                self.add(path(f"M{f(x + math.cos(r) * 14)},{f(y + math.sin(r) * 14)} L{f(fx)},{f(fy)}", stroke=self.skin,
                              stroke_width=9, stroke_linecap="round"))
            self.add(ellipse(x, y, 18, 20, self.skin))
        elif kind == "v":
            for a in (-14, 12):
                r = math.radians(ang + 90 + a)
                fx, fy = x + math.cos(r) * 44, y + math.sin(r) * 44
                self.add(path(f"M{f(x)},{f(y)} L{f(fx)},{f(fy)}", stroke=sl, stroke_width=15, stroke_linecap="round"))
                self.add(path(f"M{f(x)},{f(y)} L{f(fx)},{f(fy)}", stroke=self.skin, stroke_width=11, stroke_linecap="round"))
            self.add(circle(x, y, 19, sk, stroke=sl, stroke_width=2))

    # ---- neck and head ----------------------------------------------------------
    def neck(self):
        self.add(path("M280,346 L280,404 Q300,416 320,404 L320,346 Z", fill=self.g_skin, stroke=P.SKIN_LINE,
                      stroke_width=2))
        self.add(path("M280,350 Q300,384 320,350 L320,372 Q300,396 280,372 Z", fill=self.skin_shade, opacity=0.8))

    def head(self):
        for x in (206, 394):
            self.add(ellipse(x, 284, 11, 19, self.skin, stroke=P.SKIN_LINE, stroke_width=2))
        jaw = 8 if self.male else 0
        face = (f"M204,228 C204,{302 + jaw} {248 - jaw},352 300,{372 + jaw // 2} C{352 + jaw},352 396,{302 + jaw} 396,228 "
                "C396,140 352,110 300,110 C248,110 204,140 204,228 Z")
        self.add(path(face, fill=self.g_skin, stroke=P.SKIN_LINE, stroke_width=2.5))
        if "puff" in self.E.marks:
            for x in (222, 378):
                self.add(ellipse(x, 322, 20, 22, self.skin))
        clip = self.d.clip(path(face, fill="#000"))
        self.add(group(path("M196,196 C240,226 360,226 404,196 L404,236 C360,262 240,262 196,236 Z",
                            fill=self.skin_shade, opacity=0.5, filter=self.d.blur(6)), clip_path=clip))

    def face(self):
        E = self.E
        if E.blush > 0:
            bl = self.d.blur(6)
            for x in (238, 362):
                self.add(ellipse(x, 316, 26, 12, P.BLUSH, opacity=round(0.22 + 0.45 * E.blush, 2), filter=bl))
            if E.blush >= 0.75:
                for x in (226, 362):
                    for i in range(3):
                        self.add(path(f"M{x + i * 12},324 l8,-12", stroke="#E05A7A", stroke_width=2.5,
                                      stroke_linecap="round", opacity=0.7))
        for side in (-1, 1):
            self.eye(side)
        self.add(path("M300,304 q4,5 -1,9", stroke=P.SKIN_LINE, stroke_width=2.5, stroke_linecap="round", opacity=0.8))
        self.mouth()
        if "glasses" in self.x:
            fr = "#7A86A8"
            for sx in (-1, 1):
                x = CX + sx * EYE_DX
                self.add(rect(x - 36, EYE_Y - 30, 72, 58, P.WHITE, rx=16, stroke=fr, stroke_width=3,
                              fill_opacity=0.1))
                self.add(path(f"M{x - 24},{EYE_Y - 20} L{x - 12},{EYE_Y - 26}", stroke=P.WHITE, stroke_width=4,
                              stroke_linecap="round", opacity=0.8))
            self.add(path(f"M{CX - 11},{EYE_Y - 10} Q{CX},{EYE_Y - 16} {CX + 11},{EYE_Y - 10}", stroke=fr, stroke_width=3))
        if "monocle" in self.x:
            x = CX + EYE_DX
            self.add(circle(x, EYE_Y, 32, P.WHITE, fill_opacity=0.12, stroke=P.GOLD_DEEP, stroke_width=4))
            self.add(path(f"M{x + 28},{EYE_Y + 16} C{x + 50},{EYE_Y + 80} {x + 40},{EYE_Y + 150} {x + 10},{EYE_Y + 210}",
                          stroke=P.GOLD, stroke_width=2.5))

    def eye(self, side):
        """side -1 = viewer's left eye, +1 = right; local x grows outward."""
        E, L, d = self.E, self.L, self.d
        cx, cy = CX + side * EYE_DX, EYE_Y
        sx = side

        def P2(x, y):
            return f"{f(cx + sx * x)},{f(cy + y)}"

        lash = P.darken(L.hair, 0.65)
        mode = E.eyes
        if mode == "wink":
            mode = "happy" if side == 1 else "open"
        if mode == "happy":
            self.add(path(f"M{P2(-24, 8)} Q{P2(2, -22)} {P2(28, 6)}", stroke=lash, stroke_width=6, stroke_linecap="round"))
            self.add(path(f"M{P2(26, 2)} L{P2(34, -4)}", stroke=lash, stroke_width=4, stroke_linecap="round"))
            return
        if mode in ("closed", "cry"):
            self.add(path(f"M{P2(-24, -2)} Q{P2(2, 16)} {P2(28, -4)}", stroke=lash, stroke_width=6, stroke_linecap="round"))
            self.add(path(f"M{P2(26, -3)} L{P2(35, -9)}", stroke=lash, stroke_width=4, stroke_linecap="round"))
            self.add(path(f"M{P2(2, 7)} L{P2(0, 15)} M{P2(14, 4)} L{P2(16, 12)}", stroke=lash, stroke_width=2.5,
                          stroke_linecap="round"))
            if mode == "cry":
                self.add(path(f"M{P2(-16, 12)} Q{P2(2, 22)} {P2(22, 10)}", stroke="#8FD0F5", stroke_width=4,
                              stroke_linecap="round", opacity=0.8))
            return
        if mode == "swirl":
            self.add(ellipse(cx, cy, 26, 28, P.WHITE, stroke=lash, stroke_width=3))
            dd = f"M{f(cx)},{f(cy)}"
            for i in range(1, 22):
                a = i * 0.75
                r = i * 1.15
                dd += f" L{f(cx + sx * r * math.cos(a))},{f(cy + r * math.sin(a))}"
            self.add(path(dd, stroke=P.darken(L.eyes, 0.3), stroke_width=3.5, stroke_linecap="round"))
            return
        t1, t2, bot = -30, -36, 26
        iris_rx, iris_ry, look_x, look_y = 21, 27, 0, 2
        if self.male:
            t1, t2, bot = -20, -28, 18
            iris_rx, iris_ry = 18, 22
        if mode in ("wide", "wide_aside"):
            t1, t2, bot = t1 - 6, t2 - 5, bot + 4
            iris_rx, iris_ry = 16, 20
            if mode == "wide_aside":
                look_x, look_y = -8, 4
        elif mode == "half":
            t1, t2 = -8, -12
            look_y = 6
        elif mode == "soft":
            t1, t2 = -20, -26
            look_y = 4
        elif mode == "angry":
            t1, t2 = -6, -30
        elif mode == "aside":
            look_x, look_y = -8, 6
        elif mode == "down":
            t1, t2 = -14, -16
            look_y = 9
        elif mode == "up":
            look_x, look_y = 6, -7
        if E.brows == "sad" and mode == "open":
            t1, t2 = -34, -24
        sclera = (f"M{P2(-26, 2)} C{P2(-24, t1)} {P2(20, t2)} {P2(28, -2)} "
                  f"C{P2(26, bot - 4)} {P2(-18, bot + 4)} {P2(-26, 2)} Z")
        self.add(path(sclera, fill=P.WHITE))
        clip = d.clip(path(sclera, fill="#000"))
        ic = L.eyes
        gi = d.lin([(0, P.darken(ic, 0.5)), (0.5, ic), (1, P.lighten(ic, 0.5))], 0, 0, 0, 1)
        ix = cx + look_x + sx * 1
        iy = cy + look_y
        inner = [
            ellipse(ix, iy, iris_rx, iris_ry, gi, stroke=P.darken(ic, 0.55), stroke_width=2),
            ellipse(ix, iy + 3, iris_rx * 0.45, iris_ry * 0.5, P.darken(ic, 0.6)),
            ellipse(ix, iy + iris_ry * 0.5, iris_rx * 0.7, iris_ry * 0.3, P.lighten(ic, 0.55), opacity=0.55),
            circle(ix - 7, iy - 10, 7, P.WHITE),
            circle(ix + 8, iy + 11, 3.5, P.WHITE, opacity=0.9),
            path(f"M{P2(-26, 2)} C{P2(-24, t1)} {P2(20, t2)} {P2(28, -2)} L{P2(28, 8)} "
                 f"C{P2(20, t2 + 12)} {P2(-24, t1 + 12)} {P2(-26, 12)} Z", fill="#7A5A9A", opacity=0.22),
        ]
        self.add(group(inner, clip_path=clip))
        self.add(path(f"M{P2(-28, 3)} C{P2(-26, t1 - 6)} {P2(20, t2 - 6)} {P2(30, -6)} L{P2(38, -13)} "
                      f"L{P2(30, 2)} C{P2(20, t2)} {P2(-24, t1)} {P2(-26, 5)} Z", fill=lash,
                      stroke=lash, stroke_width=1.5, stroke_linejoin="round"))
        self.add(path(f"M{P2(4, bot + 1)} Q{P2(16, bot)} {P2(24, bot - 6)}", stroke=lash, stroke_width=2.5,
                      stroke_linecap="round", opacity=0.5))

    def mouth(self):
        m = self.E.mouth
        ln = P.darken(P.MOUTH, 0.1)
        y = 334
        if m == "smile":
            self.add(path(f"M286,{y - 4} Q300,{y + 8} 314,{y - 4}", stroke=ln, stroke_width=3.5, stroke_linecap="round"))
        elif m == "soft":
            self.add(path(f"M290,{y - 2} Q300,{y + 5} 310,{y - 2}", stroke=ln, stroke_width=3, stroke_linecap="round"))
        elif m == "smirk":
            self.add(path(f"M288,{y} Q302,{y + 4} 313,{y - 6}", stroke=ln, stroke_width=3.2, stroke_linecap="round"))
        elif m == "grin":
            self.add(path(f"M283,{y - 6} Q300,{y - 4} 317,{y - 6} Q313,{y + 16} 300,{y + 17} Q287,{y + 16} 283,{y - 6} Z",
                          fill=P.MOUTH, stroke=ln, stroke_width=2.5, stroke_linejoin="round"))
            self.add(path(f"M290,{y + 11} Q300,{y + 4} 310,{y + 11} Q300,{y + 18} 290,{y + 11} Z", fill="#F48FA4"))
        elif m == "laugh":
            self.add(path(f"M278,{y - 8} Q300,{y - 6} 322,{y - 8} Q318,{y + 24} 300,{y + 25} Q282,{y + 24} 278,{y - 8} Z",
                          fill=P.MOUTH, stroke=ln, stroke_width=2.5, stroke_linejoin="round"))
            self.add(path(f"M286,{y + 16} Q300,{y + 6} 314,{y + 16} Q300,{y + 26} 286,{y + 16} Z", fill="#F48FA4"))
            self.add(path(f"M282,{y - 7} L318,{y - 7} L316,{y - 1} L284,{y - 1} Z", fill=P.WHITE))
        elif m == "sing":
            self.add(ellipse(300, y + 4, 11, 13, P.MOUTH, stroke=ln, stroke_width=2.5))
            self.add(ellipse(300, y + 11, 6, 4, "#F48FA4"))
        elif m == "frown":
            self.add(path(f"M287,{y + 6} Q300,{y - 5} 313,{y + 6}", stroke=ln, stroke_width=3.5, stroke_linecap="round"))
        elif m in ("o", "open"):
            self.add(ellipse(300, y + 4, 9, 12, P.MOUTH, stroke=ln, stroke_width=2.5))
            self.add(ellipse(300, y + 10, 5, 4, "#F48FA4"))
        elif m == "o_small":
            self.add(ellipse(300, y + 2, 5, 6, P.MOUTH, stroke=ln, stroke_width=2))
        elif m == "flat":
            self.add(path(f"M290,{y + 1} Q300,{y + 3} 310,{y + 1}", stroke=ln, stroke_width=3.5, stroke_linecap="round"))
        elif m == "wavy":
            self.add(path(f"M282,{y + 2} q4.5,-6 9,0 t9,0 t9,0 t9,0", stroke=ln, stroke_width=3,
                          stroke_linecap="round", stroke_linejoin="round"))
        elif m == "wavy_smile":
            self.add(path(f"M288,{y + 1} q6,4 12,0 t12,0", stroke=ln, stroke_width=3, stroke_linecap="round"))
        elif m == "wavy_open":
            self.add(path(f"M280,{y - 2} q5,-6 10,0 t10,0 t10,0 t10,0 Q310,{y + 22} 300,{y + 22} Q288,{y + 22} 280,{y - 2} Z",
                          fill=P.MOUTH, stroke=ln, stroke_width=2.5, stroke_linejoin="round"))
        elif m == "pout":
            self.add(path(f"M292,{y + 2} Q300,{y - 6} 308,{y + 2} Q300,{y + 8} 292,{y + 2} Z", fill=P.MOUTH, stroke=ln,
                          stroke_width=2))

    # ---- hair in front of the face ---------------------------------------
    def _fringe(self, tips, notch_y, left=(196, 300), right=(404, 300)):
        """Crown outline then a fringe edge of curved locks through `tips` (right to left)."""
        d = (f"M{left[0] - 6},{left[1]} C178,160 236,96 300,96 C364,96 422,160 {right[0] + 6},{right[1]} "
             f"L{right[0]},{right[1] - 44}")
        px, py = right[0], right[1] - 44
        for i, (tx, ty) in enumerate(tips):
            # lock from the previous notch down to the tip, bending inward
            d += f" Q{f(px - (px - tx) * 0.2)},{f((py + ty) / 2 + 6)} {tx},{ty}"
            nx = tips[i + 1][0] if i + 1 < len(tips) else left[0]
            mx = (tx + nx) / 2
            ny = notch_y[i] if i < len(notch_y) else left[1] - 44
            d += f" Q{f(tx - (tx - mx) * 0.75)},{f((ty + ny) / 2)} {f(mx)},{ny}"
            px, py = mx, ny
        d += f" Q{f(left[0] + 6)},{left[1] - 60} {left[0]},{left[1] - 40} Z"
        return d

    def hair_front(self):
        s = self.L.hair_style
        kw = dict(fill=self.g_hair, stroke=self.hair_line, stroke_width=3, stroke_linejoin="round")
        if s in ("long", "wavy", "twintails", "ponytail", "braid"):
            length = {"long": 560, "wavy": 600, "twintails": 430, "ponytail": 430, "braid": 410}[s]
            for sx in (-1, 1):
                def X(x):
                    return CX + sx * (x - CX)
                if s == "wavy":
                    d = (f"M{f(X(194))},220 C{f(X(180))},300 {f(X(200))},360 {f(X(188))},430 "
                         f"C{f(X(178))},500 {f(X(206))},540 {f(X(198))},{length} "
                         f"C{f(X(222))},560 {f(X(226))},500 {f(X(216))},440 C{f(X(208))},380 {f(X(226))},320 {f(X(228))},250 Z")
                else:
                    d = (f"M{f(X(192))},220 C{f(X(184))},320 {f(X(194))},{length - 120} {f(X(210))},{length} "
                         f"L{f(X(218))},{length - 30} L{f(X(226))},{length - 60} "
                         f"C{f(X(222))},{length - 150} {f(X(222))},320 {f(X(228))},250 Z")
                self.add(path(d, **kw))
        elif s == "bob":
            for sx in (-1, 1):
                def X(x):
                    return CX + sx * (x - CX)
                d = (f"M{f(X(188))},220 C{f(X(178))},300 {f(X(184))},372 {f(X(214))},412 "
                     f"Q{f(X(230))},404 {f(X(236))},386 C{f(X(224))},336 {f(X(224))},290 {f(X(232))},250 Z")
                self.add(path(d, **kw))
        if s == "tied":
            tips = [(384, 226), (352, 214), (318, 206), (284, 212), (250, 220), (220, 232)]
            notch = [186, 176, 170, 176, 190]
        elif s == "ponytail":
            tips = [(388, 238), (356, 224), (322, 214), (282, 238), (246, 250), (216, 262)]
            notch = [196, 186, 186, 200, 214]
        elif s == "bob":
            tips = [(388, 236), (360, 240), (330, 232), (300, 242), (270, 234), (240, 242), (214, 236)]
            notch = [206, 200, 204, 200, 204, 208]
        else:
            tips = [(390, 240), (364, 246), (334, 236), (302, 248), (270, 238), (240, 246), (214, 240)]
            notch = [204, 196, 200, 194, 200, 206]
        self.add(path(self._fringe(tips, notch), **kw))
        # strand lines and the angel-ring highlight
        self.add(path("M300,104 Q290,150 282,196", stroke=self.hair_dark, stroke_width=3, opacity=0.45,
                      stroke_linecap="round"))
        self.add(path("M316,108 Q330,150 338,192", stroke=self.hair_dark, stroke_width=3, opacity=0.45,
                      stroke_linecap="round"))
        self.add(path("M228,168 Q300,124 372,168 Q300,148 228,168 Z", fill=P.WHITE, opacity=0.42))
        if "hide_eye" in self.x:
            self.add(path("M300,120 C360,130 404,190 406,262 C408,320 392,350 372,366 C380,320 370,290 352,276 "
                          "C338,300 318,310 300,312 C320,280 326,240 318,200 Z", **kw))
            self.add(path("M330,150 C364,190 376,250 370,330", stroke=self.hair_dark, stroke_width=3, opacity=0.5))
            self.add(path("M340,160 C360,190 366,220 368,250", stroke=P.WHITE, stroke_width=4, opacity=0.3,
                          stroke_linecap="round"))
        if s == "braid":
            self.braid()

    def braid(self):
        kw = dict(fill=self.g_hair, stroke=self.hair_line, stroke_width=3)
        x, y = 388, 300
        for i in range(7):
            xx = x + 6 * i
            yy = y + 44 * i
            self.add(ellipse(xx, yy, 26 - i, 28, **kw))
            self.add(path(f"M{xx - 16},{yy - 8} Q{xx},{yy + 8} {xx + 14},{yy - 12}", stroke=self.hair_dark,
                          stroke_width=2.5, opacity=0.6))
        a = self.L.accent
        ty = y + 44 * 7 - 10
        self.add(path(f"M{x + 40},{ty - 20} C{x + 20},{ty - 36} {x + 10},{ty - 10} {x + 36},{ty} Z", fill=a,
                      stroke=_line(a), stroke_width=2))
        self.add(path(f"M{x + 44},{ty - 20} C{x + 70},{ty - 36} {x + 76},{ty - 6} {x + 48},{ty} Z", fill=a,
                      stroke=_line(a), stroke_width=2))
        self.add(path(f"M{x + 30},{ty + 2} Q{x + 42},{ty + 50} {x + 30},{ty + 70} Q{x + 46},{ty + 56} {x + 48},{ty + 70} "
                      f"Q{x + 58},{ty + 40} {x + 52},{ty + 2} Z", **kw))

    # ---- accessories --------------------------------------------------------
    def accessory(self):
        a = self.L.accessory
        c = self.L.accent
        cl = _line(c)
        if self.L.hair_style == "twintails":
            for x, y in ((214, 172), (386, 172)):
                self._bow(x, y, c, cl, 1.0)
        if self.L.hair_style == "ponytail":
            self.add(ellipse(326, 116, 16, 12, c, stroke=cl, stroke_width=2.5))
        if a == "ribbon":
            self._bow(368, 150, c, cl, 0.9)
        elif a == "clip":
            for i in range(2):
                self.add(rect(228 + i * 16, 196 - i * 10, 34, 9, c, rx=4, stroke=cl, stroke_width=2,
                              transform=f"rotate(-35 {245 + i * 16} {200 - i * 10})"))
        elif a == "shell":
            x, y = 372, 176
            sh = "#FFE6EE"
            d = f"M{x - 24},{y + 10} Q{x - 26},{y - 22} {x},{y - 24} Q{x + 26},{y - 22} {x + 24},{y + 10} Q{x},{y + 20} {x - 24},{y + 10} Z"
            self.add(path(d, fill=sh, stroke="#D98AA6", stroke_width=2.5))
            for k in (-14, -5, 5, 14):
                self.add(path(f"M{x},{y + 14} L{x + k},{y - 18}", stroke="#E7A3BB", stroke_width=2))
            self.add(ellipse(x, y + 14, 8, 5, "#F7C0D0", stroke="#D98AA6", stroke_width=2))
            self.add(circle(x - 30, y + 22, 5, P.WHITE, stroke="#9ACBE8", stroke_width=1.5))
        elif a == "sunflower":
            x, y = 392, 150
            for i in range(12):
                ang = math.radians(i * 30)
                self.add(ellipse(x + 20 * math.cos(ang), y + 20 * math.sin(ang), 11, 6, "#FFD23F", stroke="#D49A10",
                                 stroke_width=1.5, transform=f"rotate({i * 30} {f(x + 20 * math.cos(ang))} {f(y + 20 * math.sin(ang))})"))
            self.add(circle(x, y, 14, "#8A5A2A", stroke="#5A3A1A", stroke_width=2))
            for (dx, dy) in ((-5, -4), (4, -5), (0, 3), (6, 4), (-6, 5)):
                self.add(circle(x + dx, y + dy, 1.8, "#C08A4A"))
        elif a == "headband":
            self.add(path("M196,214 C200,140 250,112 300,112 C350,112 400,140 404,214", stroke=cl, stroke_width=18,
                          stroke_linecap="round"))
            self.add(path("M196,214 C200,140 250,112 300,112 C350,112 400,140 404,214", stroke=c, stroke_width=12,
                          stroke_linecap="round"))
        elif a == "flower":
            x, y = 378, 168
            for i in range(5):
                ang = math.radians(i * 72 - 90)
                self.add(ellipse(x + 16 * math.cos(ang), y + 16 * math.sin(ang), 13, 13, P.lighten(c, 0.25), stroke=cl,
                                 stroke_width=2))
            self.add(circle(x, y, 9, P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))
        elif a == "star":
            self.add(poly(star_points(374, 162, 24, 11), P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2.5))
            self.add(poly(star_points(350, 188, 12, 5.5), P.lighten(P.GOLD, 0.3), stroke=P.GOLD_DEEP, stroke_width=2))
        elif a == "tiara":
            self.add(path("M226,150 Q300,120 374,150", stroke=P.GOLD_DEEP, stroke_width=9, stroke_linecap="round"))
            self.add(path("M226,150 Q300,120 374,150", stroke=P.GOLD, stroke_width=5, stroke_linecap="round"))
            for x, y, r in ((300, 108, 22), (258, 124, 13), (342, 124, 13), (228, 140, 8), (372, 140, 8)):
                self.add(poly(star_points(x, y, r, r * 0.45), P.lighten(P.GOLD, 0.35), stroke=P.GOLD_DEEP, stroke_width=2))
            self.add(circle(300, 110, 5, "#BFE8FF"))
        elif a == "bow":
            self._bow(300, 104, c, cl, 1.1)

    def _bow(self, x, y, c, cl, s):
        def k(v):
            return f(v * s)
        self.add(path(f"M{x},{y} c-{k(40)},-{k(40)} -{k(52)},{k(10)} -{k(10)},{k(10)} Z", fill=c, stroke=cl, stroke_width=2.5))
        self.add(path(f"M{x},{y} c{k(40)},-{k(40)} {k(52)},{k(10)} {k(10)},{k(10)} Z", fill=c, stroke=cl, stroke_width=2.5))
        self.add(path(f"M{x - 4},{y + 6} l-{k(14)},{k(38)} l{k(14)},-{k(6)} Z", fill=c, stroke=cl, stroke_width=2))
        self.add(path(f"M{x + 4},{y + 6} l{k(14)},{k(38)} l-{k(14)},-{k(6)} Z", fill=c, stroke=cl, stroke_width=2))
        self.add(circle(x, y + 2, 9 * s, P.lighten(c, 0.2), stroke=cl, stroke_width=2))

    def brows(self):
        b = self.E.brows
        col = P.darken(self.L.hair, 0.5)
        w = 6 if self.male else 4.5
        for side in (-1, 1):
            if "hide_eye" in self.x and side == 1:
                continue
            cx = CX + side * EYE_DX
            sx = side

            def P2(x, y):
                return f"{f(cx + sx * x)},{f(EYE_Y + y)}"
            if b == "sad":
                d = f"M{P2(-20, -56)} Q{P2(2, -58)} {P2(24, -46)}"
            elif b == "angry":
                d = f"M{P2(-20, -40)} Q{P2(2, -48)} {P2(26, -58)}"
            elif b == "angry_soft":
                d = f"M{P2(-20, -46)} Q{P2(2, -54)} {P2(26, -58)}"
            elif b == "raised":
                d = f"M{P2(-20, -58)} Q{P2(2, -70)} {P2(26, -60)}"
            elif b == "confused":
                d = (f"M{P2(-20, -58)} Q{P2(2, -66)} {P2(26, -56)}" if side == 1
                     else f"M{P2(-20, -48)} Q{P2(2, -52)} {P2(26, -50)}")
            else:
                d = f"M{P2(-20, -50)} Q{P2(2, -58)} {P2(26, -52)}"
            self.add(path(d, stroke=col, stroke_width=w, stroke_linecap="round", opacity=0.9))

    # ---- things held in the hands -------------------------------------------
    def held_props(self):
        p = self.pose_name
        if p == "book":
            self._book(300, 560, 0.0)
        elif p == "book_face":
            self._book(300, 400, 0.0, big=True)
        elif p == "book_low":
            self._book(300, 620, 0.0, big=True)
        elif p == "sword":
            self.add(path("M548,372 L700,120", stroke="#8890A8", stroke_width=12, stroke_linecap="round"))
            self.add(path("M548,372 L700,120", stroke="#E8EEF8", stroke_width=7, stroke_linecap="round"))
            self.add(path("M520,360 L576,392", stroke=P.GOLD, stroke_width=10, stroke_linecap="round"))
        elif p == "violin":
            self._violin()
        elif p == "staff":
            self.add(path("M448,170 L436,1000", stroke="#5A3A22", stroke_width=16, stroke_linecap="round"))
            self.add(path("M448,170 L436,1000", stroke="#A0704A", stroke_width=10, stroke_linecap="round"))
            self.add(circle(450, 150, 30, "#8FE3FF", opacity=0.35, filter=self.d.blur(10)))
            self.add(path("M450,120 L470,150 L450,184 L430,150 Z", fill="#9FE8FF", stroke="#3A8AB0", stroke_width=3))
            self.add(path("M430,176 Q450,196 470,176", stroke="#5A3A22", stroke_width=8, stroke_linecap="round"))

    def _book(self, x, y, rot, big=False):
        w, h = (180, 150) if big else (150, 190)
        cov = "#6A4AA0" if "cardigan" not in self.x else "#4A6AA8"
        self.add(rect(x - w / 2 - 4, y - h / 2 + 6, w, h, P.darken(cov, 0.35), rx=8))
        self.add(rect(x - w / 2, y - h / 2, w, h, cov, rx=8, stroke=_line(cov), stroke_width=3))
        self.add(rect(x - w / 2 + 14, y - h / 2 + 14, w - 28, h - 28, "none", rx=4, stroke=P.GOLD, stroke_width=3))
        self.add(poly(star_points(x, y, 20, 9), P.GOLD, stroke=P.GOLD_DEEP, stroke_width=2))
        self.add(rect(x + w / 2 - 6, y - h / 2 + 6, 10, h - 12, "#F6ECD8", rx=3))

    def _violin(self):
        g = self.d.lin([(0, "#D88A4A"), (1, "#8A4A22")], 0, 0, 1, 1)
        t = "rotate(-38 300 560)"
        body = ("M300,470 C250,470 246,510 262,530 C240,548 238,600 262,620 C246,650 260,700 300,700 "
                "C340,700 354,650 338,620 C362,600 360,548 338,530 C354,510 350,470 300,470 Z")
        parts = [path(body, fill=g, stroke="#5A2A12", stroke_width=3),
                 path("M286,560 q-6,16 0,30 M314,560 q6,16 0,30", stroke="#3A1A0A", stroke_width=3),
                 rect(292, 300, 16, 180, "#2A1A12", rx=4),
                 rect(288, 280, 24, 30, "#5A2A12", rx=8),
                 rect(280, 640, 40, 8, "#2A1A12", rx=3),
                 path("M296,300 L296,640 M304,300 L304,640", stroke="#E8E0D0", stroke_width=1.2)]
        self.add(group(parts, transform=t))
        self.add(path("M380,520 L200,700", stroke="#7A5A3A", stroke_width=4, stroke_linecap="round"))

    def after_hands(self):
        pass

    def marks(self):
        for m in self.E.marks:
            if m == "tear":
                self.add(path(f"M{CX + EYE_DX + 18},300 q-8,16 0,22 q8,-6 0,-22 Z", fill="#9AD8FA", stroke="#5BA8D8",
                              stroke_width=1.5))
            elif m == "tears":
                for sx in (-1, 1):
                    x = CX + sx * (EYE_DX + 10)
                    self.add(path(f"M{x},290 q-10,30 -4,56 q8,4 10,-6 q2,-26 -6,-50 Z", fill="#9AD8FA", opacity=0.85,
                                  stroke="#5BA8D8", stroke_width=1.5))
            elif m in ("sweat", "sweats"):
                spots = [(412, 196, 1.0)] if m == "sweat" else [(420, 190, 1.2), (176, 220, 0.9), (440, 260, 0.8)]
                for x, y, s in spots:
                    self.add(path(f"M{x},{y} q{f(-14 * s)},{f(24 * s)} {f(-2 * s)},{f(34 * s)} q{f(14 * s)},{f(-4 * s)} {f(2 * s)},{f(-34 * s)} Z",
                                  fill="#BDE6FB", stroke="#5BA8D8", stroke_width=2))
            elif m == "anger":
                x, y = 396, 150
                for a in (0, 90, 180, 270):
                    self.add(path(f"M{x + 6},{y - 16} Q{x + 4},{y - 4} {x + 16},{y - 6}", stroke="#E0425E",
                                  stroke_width=5, stroke_linecap="round", transform=f"rotate({a} {x} {y})"))
            elif m == "hearts":
                self.add(path(heart_path(436, 196, 34), fill=P.ROSE, stroke=P.ROSE_DEEP, stroke_width=2))
                self.add(path(heart_path(164, 236, 22), fill=P.PINK, stroke=P.ROSE_DEEP, stroke_width=2))
            elif m == "sparkle":
                self.add(sparkle(446, 170, 22, P.GOLD))
                self.add(sparkle(156, 220, 14, P.lighten(P.GOLD, 0.3)))
            elif m == "sparkle2":
                for x, y, r in ((160, 160, 16), (440, 150, 20), (456, 236, 10)):
                    self.add(path(f"M{x - r},{y} L{x + r},{y} M{x},{y - r} L{x},{y + r}", stroke=P.INK_SOFT,
                                  stroke_width=3, stroke_linecap="round"))
            elif m == "question":
                self.add(text(446, 200, "?", 64, P.ROYAL, stroke=P.WHITE, stroke_width=3, paint_order="stroke"))
            elif m == "music":
                self.add(text(450, 200, "♪", 60, P.ROYAL, stroke=P.WHITE, stroke_width=3, paint_order="stroke"))
                self.add(text(150, 250, "♫", 48, P.ROSE, stroke=P.WHITE, stroke_width=3, paint_order="stroke"))
            elif m == "zzz":
                self.add(text(430, 170, "z", 36, P.ROYAL, opacity=0.8))
                self.add(text(458, 134, "Z", 48, P.ROYAL, opacity=0.8))
            elif m == "gloom":
                for i in range(4):
                    x = 240 + i * 40
                    self.add(path(f"M{x},122 L{x},176", stroke="#6A5A9A", stroke_width=3, opacity=0.6))


def draw_figure(doc, look, expr, pose="down", props=()):
    return Figure(doc, look, expr, pose, props).draw()


def draw_back(doc, look):
    """A figure seen from behind: long hair and a cloak, no face."""
    fg = Figure(doc, look, EXPRESSIONS["normal"])
    c = look.cape
    g = doc.lin([(0, P.lighten(c, 0.1)), (1, P.darken(c, 0.3))], 0, 0, 0, 1)
    out = [path("M210,420 C150,520 120,760 100,1000 L500,1000 C480,760 450,520 390,420 C360,400 240,400 210,420 Z",
                fill=g, stroke=_line(c), stroke_width=3),
           ellipse(300, 250, 104, 124, fg.g_hair, stroke=fg.hair_line, stroke_width=3),
           path("M196,250 C186,420 200,560 230,700 Q300,730 370,700 C400,560 414,420 404,250 Z", fill=fg.g_hair,
                stroke=fg.hair_line, stroke_width=3),
           path("M260,200 Q250,420 270,690 M300,180 L300,700 M340,200 Q350,420 330,690", stroke=fg.hair_dark,
                stroke_width=3, opacity=0.5),
           path("M236,180 Q300,140 364,180", stroke="#FFFFFF", stroke_width=6, opacity=0.3, stroke_linecap="round"),
           # moonlight along the outline
           path("M200,250 C190,420 204,560 232,700", stroke="#E8E0FF", stroke_width=5, opacity=0.55, stroke_linecap="round"),
           path("M400,250 C410,420 396,560 368,700", stroke="#E8E0FF", stroke_width=5, opacity=0.55, stroke_linecap="round"),
           path("M210,420 C150,520 120,760 100,1000", stroke="#E8E0FF", stroke_width=4, opacity=0.4)]
    return group(out)


# ---------------------------------------------------------------------------
# The robot helper: a round, friendly floating assistant with a screen face.

def draw_robot(doc, mood="normal"):
    out = []
    body = doc.lin([(0, "#FFFFFF"), (1, "#D8DDF0")], 0, 0, 0, 1)
    screen = doc.lin([(0, "#3A3470"), (1, "#241F4E")], 0, 0, 0, 1)
    line = "#6A6A9A"
    happy = mood == "happy"
    out.append(ellipse(300, 960, 130, 20, P.ROYAL, opacity=0.22, filter=doc.blur(10)))
    tilt = "rotate(-8 300 420)" if not happy else None
    head = []
    # spring antenna with a heart
    spring = "M300,196"
    for i in range(6):
        spring += f" q{18 if i % 2 == 0 else -18},-7 0,-14"
    head.append(path(spring, stroke=line, stroke_width=6, stroke_linecap="round"))
    if happy:
        head.append(path(heart_path(300, 90, 120), fill=P.ROSE, opacity=0.35, filter=doc.blur(14)))
    head.append(path(heart_path(300, 94, 56), fill=P.ROSE, stroke=P.ROSE_DEEP, stroke_width=3))
    head.append(path("M284,80 q6,-8 14,-6", stroke=P.WHITE, stroke_width=4, stroke_linecap="round", opacity=0.8))
    for sx in (-1, 1):
        head.append(rect(300 + sx * 196 - 24, 300, 48, 110, P.ROSE, rx=22, stroke=P.ROSE_DEEP, stroke_width=4))
    head.append(rect(110, 190, 380, 310, body, rx=150, stroke=line, stroke_width=5))
    head.append(rect(150, 236, 300, 214, screen, rx=100))
    eye = "#8FF0E0"
    if happy:
        for x in (240, 360):
            head.append(path(f"M{x - 28},350 Q{x},306 {x + 28},350", stroke=eye, stroke_width=12, stroke_linecap="round"))
        head.append(path("M262,392 Q300,430 338,392 Z", fill=eye))
    else:
        for x in (240, 360):
            head.append(ellipse(x, 334, 26, 34, eye))
            head.append(circle(x - 8, 320, 9, P.WHITE))
        head.append(path("M280,400 Q300,414 320,400", stroke=eye, stroke_width=7, stroke_linecap="round"))
    for x in (192, 408):
        head.append(ellipse(x, 400, 18, 10, P.BLUSH, opacity=0.6))
    head.append(path("M172,244 Q200,210 250,208", stroke=P.WHITE, stroke_width=10, stroke_linecap="round", opacity=0.7))
    out.append(group(head, transform=tilt) if tilt else group(head))
    out.append(rect(242, 494, 116, 28, "#B8BEDA", rx=12, stroke=line, stroke_width=4))
    out.append(path("M180,560 C180,524 226,516 300,516 C374,516 420,524 420,560 L404,740 C396,800 360,830 300,830 "
                    "C240,830 204,800 196,740 Z", fill=body, stroke=line, stroke_width=5))
    out.append(circle(300, 640, 44, P.lighten(P.LAVENDER, 0.3), stroke=line, stroke_width=4))
    out.append(path(heart_path(300, 642, 46), fill=P.ROSE, stroke=P.ROSE_DEEP, stroke_width=3))
    for sx in (-1, 1):
        x0 = 300 + sx * 128
        if happy:
            d = f"M{x0},580 Q{x0 + sx * 60},540 {x0 + sx * 70},450"
            hx, hy = x0 + sx * 70, 440
        else:
            d = f"M{x0},590 Q{x0 + sx * 60},640 {x0 + sx * 50},720"
            hx, hy = x0 + sx * 50, 732
        out.append(path(d, stroke=line, stroke_width=30, stroke_linecap="round"))
        out.append(path(d, stroke="#E6E9F6", stroke_width=22, stroke_linecap="round"))
        out.append(circle(hx, hy, 28, P.ROSE, stroke=P.ROSE_DEEP, stroke_width=4))
    out.append(ellipse(300, 858, 58, 16, "#B8BEDA", stroke=line, stroke_width=4))
    out.append(ellipse(300, 892, 40, 30, "#8FF0E0", opacity=0.5, filter=doc.blur(10)))
    out.append(sparkle(480, 210, 26, P.GOLD))
    out.append(sparkle(120, 560, 18, P.lighten(P.GOLD, 0.3)))
    if happy:
        out.append(sparkle(110, 300, 22, P.GOLD))
        out.append(sparkle(494, 560, 16, P.lighten(P.GOLD, 0.3)))
    return group(out)
